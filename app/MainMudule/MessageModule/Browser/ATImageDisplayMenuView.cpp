/*
 * Builds and lays out a row of buttons under a picture and passes their taps to a weakly held
 * delegate. build() makes the subviews that the layout and update methods use unchecked, so it has
 * to run before any of them. The width of the left button follows its label, so a change of text
 * also has to ask for a new layout.
 */
#include "MainMudule/MessageModule/Browser/ATImageDisplayMenuView.h"

#include "MainMudule/MessageModule/Browser/IDMenuBarActions.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "foundation/WeakSelf.h"
#include "uikit/text/UIFont.h"

std::shared_ptr<ATImageDisplayMenuView> ATImageDisplayMenuView::create() {
    auto bar = std::make_shared<ATImageDisplayMenuView>();
    bar->build();
    return bar;
}

void ATImageDisplayMenuView::build() {
    setBackgroundColor(UIColor::clearColor());
    // A shared pointer to the bar is taken here, and no shared_ptr owns the object during
    // construction. That is why build() is a separate step after make_shared.
    auto self = strongSelf(this);
    downloadBtn_ = UIButton::buttonWithType(UIButtonType::system);
    downloadBtn_->setBackgroundImage(UIImage::imageNamed("icon_asset_browser_menu_original"), UIControlStateNormal);
    downloadBtn_->layer().setCornerRadius(3);
    downloadBtn_->setClipsToBounds(true);
    downloadBtn_->setHidden(true);
    downloadLabel_ = std::make_shared<UILabel>();
    downloadLabel_->setTextColor(UIColor::whiteColor());
    downloadLabel_->setFont(UIFont::systemFontOfSize(13));
    downloadLabel_->setTextAlignment(NSTextAlignment::center);
    downloadBtn_->addSubview(downloadLabel_);
    saveBtn_ = menuButton("icon_asset_browser_menu_save");
    moreBtn_ = menuButton("icon_asset_browser_menu_more");
    forwardTapToDelegate(*downloadBtn_, self, &ATImageDisplayMenuViewDelegate::playMenuDidClickDownloadBtn);
    forwardTapToDelegate(*saveBtn_, self, &ATImageDisplayMenuViewDelegate::playMenuDidClickSaveBtn);
    forwardTapToDelegate(*moreBtn_, self, &ATImageDisplayMenuViewDelegate::playMenuDidClickMoreBtn);
    addSubview(downloadBtn_);
    addSubview(saveBtn_);
    addSubview(moreBtn_);
}

void ATImageDisplayMenuView::layoutSubviews() {
    const double W = bounds().size.width;
    // The two right-hand buttons touch each other: at a width of 375, save starts at 265 and more
    // at 315, leaving 10 free at the edge.
    moreBtn_->setFrame(CGRectMake(W - 10 - 50, 0, 50, 50));
    saveBtn_->setFrame(CGRectMake(W - 10 - 100, 0, 50, 50));
    const double labelWidth = downloadLabel_->intrinsicContentSize().width;
    // The label has 16 on each side, so a text 60 wide gives a button 92 wide. A top of 9.5
    // centres its 31 points in the 50 high bar.
    downloadBtn_->setFrame(CGRectMake(20, 25 - 15.5, labelWidth + 32, 31));
    downloadLabel_->setFrame(CGRectMake(16, 0, labelWidth, 31));
}

void ATImageDisplayMenuView::updateDownloadBtnDisplay(bool show, std::int64_t totalSize) {
    if (!show) {
        downloadBtn_->setHidden(true);
        return;
    }
    downloadLabel_->setText(totalSize <= 0
                                ? std::string("查看原图")
                                : "查看原图(" + IDTableViewCellUtility::translateDisplayFileSize(totalSize) + ")");
    downloadBtn_->setHidden(false);
    // The new text has another intrinsic width; without a layout, the button and label would keep
    // the frames of the old one.
    setNeedsLayout();
}

void ATImageDisplayMenuView::updateSaveBtnDisplay(bool show) {
    // Frames do not depend on visibility, so hiding save leaves its place empty and more stays
    // where it is.
    saveBtn_->setHidden(!show);
}
