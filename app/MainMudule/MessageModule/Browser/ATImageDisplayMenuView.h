// ATImageDisplayMenuView: the small bar under a picture in the media browser: "查看原图" / "查看原图(<size>)" on the
// left (hidden at first), save and more on the right, 50 points high. The receiver is weak; each button tells it
// only when one is set. Main thread only; make it with create().
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

class ATImageDisplayMenuViewDelegate {
public:
    virtual ~ATImageDisplayMenuViewDelegate() = default;
    virtual void playMenuDidClickSaveBtn() = 0;
    virtual void playMenuDidClickListBtn() = 0;
    virtual void playMenuDidClickMoreBtn() = 0;
    virtual void playMenuDidClickDownloadBtn() {}
};

class ATImageDisplayMenuView : public UIView {
public:
    static constexpr double kHeight = 50;
    static std::shared_ptr<ATImageDisplayMenuView> create();
    const char* className() const override { return "ATImageDisplayMenuView"; }

    std::weak_ptr<ATImageDisplayMenuViewDelegate> delegate;
    // Shows the button with "查看原图" (count 0 or less) or "查看原图(<size>)", or hides it.
    void updateDownloadBtnDisplay(bool show, std::int64_t totalSize);
    void updateSaveBtnDisplay(bool show);

    const std::shared_ptr<UIButton>& downloadBtn() const { return downloadBtn_; }
    const std::shared_ptr<UILabel>& downloadLabel() const { return downloadLabel_; }
    const std::shared_ptr<UIButton>& saveBtn() const { return saveBtn_; }
    const std::shared_ptr<UIButton>& moreBtn() const { return moreBtn_; }
    void layoutSubviews() override;

    ATImageDisplayMenuView() : UIView(CGRectZero) {}

private:
    void build();
    std::shared_ptr<UIButton> downloadBtn_, saveBtn_, moreBtn_;
    std::shared_ptr<UILabel> downloadLabel_;
};
