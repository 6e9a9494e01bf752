// IDMessageOfMapCell: the row of a location message: the place name, the address line and a static map picture of
// the place (669 x 240 pixels at zoom 18 from the static-map service of the row's context) with a pin at its
// centre, in a 227-point bubble. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"

class IDMessageOfMapCell : public IDBaseMessageCell {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfMapCell"; }
    void commonInit() override;
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    // The static-map service's picture of a place under `baseURL` (scheme and host).
    static std::string staticMapAddress(double longitude, double latitude, const std::string& baseURL);

    const std::shared_ptr<UILabel>& locationLabel() const { return name_; }
    const std::shared_ptr<UILabel>& locationDetailLabel() const { return address_; }
    const std::shared_ptr<UIImageView>& contentImageView() const { return map_; }
    const std::shared_ptr<UIImageView>& contentCenterView() const { return pin_; }

private:
    std::shared_ptr<UILabel> name_, address_;
    std::shared_ptr<UIImageView> map_, pin_;
};
