// ATLocationSearchCell: one place of the picker's list, its name over its address, with a mark when chosen. A
// search row colours the first occurrence of the key in the name and in the address. Main thread only.
#pragma once

#include "kits/maps/PlaceStore.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/controls/UITableViewCell.h"

class ATLocationSearchCell : public UITableViewCell {
public:
    static inline const std::string kReuseIdentifier = "ATLocationSearchCell";
    ATLocationSearchCell();
    const char* className() const override { return "ATLocationSearchCell"; }

    std::weak_ptr<UILabel> nameLabel, subNameLabel;
    std::weak_ptr<UIImageView> statusView;

    void configList(const BMKPoiInfo& place, bool isSelected);
    void configList(const BMKPoiInfo& place, const std::string& searchKey, bool isSelected);
    // `text` with the first occurrence of `key` (plain, case-sensitive) coloured "FFAA24"; whole characters only.
    static NSAttributedString highlighted(const std::string& text, const std::string& key, const UIFont& font,
                                          const UIColor& colour);

private:
    void commonInit();
    void makeLabelConstraints(double right);
};
