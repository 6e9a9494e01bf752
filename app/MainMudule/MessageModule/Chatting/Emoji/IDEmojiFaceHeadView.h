// IDEmojiFaceHeadView: a section title of the face page ("常用表情", "全部表情", "emoji表情"): 11-point black text
// 16 points from the left on the chat background. IDEmojiFaceFootView: the empty space under the last section.
// Main thread only.
#pragma once

#include "uikit/controls/UICollectionReusableView.h"
#include "uikit/controls/UILabel.h"

class IDEmojiFaceHeadView : public UICollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "headerID";
    IDEmojiFaceHeadView();
    const char* className() const override { return "IDEmojiFaceHeadView"; }
    const std::string& titleS() const { return titleS_; }
    void setTitleS(const std::string& title);
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void layoutSubviews() override;

private:
    std::string titleS_;
    std::shared_ptr<UILabel> titleLabel_;
};

class IDEmojiFaceFootView : public UICollectionReusableView {
public:
    static constexpr const char* kReuseIdentifier = "footerID";
    IDEmojiFaceFootView() : UICollectionReusableView(kReuseIdentifier) { setBackgroundColor(UIColor::clearColor()); }
    const char* className() const override { return "IDEmojiFaceFootView"; }
};
