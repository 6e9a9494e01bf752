// The about page.
#include "MainMudule/MineModule/ATAboutController.h"

#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Screens/ATWebViewController.h"
#include "MainMudule/MineModule/ATFeedbackController.h"
#include "MainMudule/MineModule/ATMineLayout.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/Clock.h"
#include "foundation/NSBundle.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/drawing/UIScreen.h"

#include <ctime>

namespace {

// The order is tied to the row numbers tested in didSelectRowAtIndexPath, and the count to the 3
// in cellForRowAtIndexPath; change them together.
const char* const kRowTitles[] = {"投诉", "去评分", "注销账号"};

std::shared_ptr<UILabel> centred(const std::string& text, const UIFont& font, const UIColor& colour) {
    auto l = std::make_shared<UILabel>();
    l->setText(text);
    l->setFont(font);
    l->setTextColor(colour);
    l->setTextAlignment(NSTextAlignment::center);
    return l;
}

} // namespace

// Subviews are built here, after construction. layoutSubviews uses them without a null check, so a
// header has to be made through this function.
std::shared_ptr<ATAboutHeaderView> ATAboutHeaderView::create() {
    auto view = std::make_shared<ATAboutHeaderView>();
    view->setupViews();
    return view;
}

void ATAboutHeaderView::setupViews() {
    setBackgroundColor(UIColor::whiteColor());
    logo_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_logo"));
    logo_->layer().setCornerRadius(6);
    // A corner radius alone does not cut the image; clipping is what rounds the logo itself.
    logo_->setClipsToBounds(true);
    addSubview(logo_);
    nameLabel_ = centred("Quillory", UIFont::boldSystemFontOfSize(21), UIColor_textBlackColor());
    addSubview(nameLabel_);
    // If the bundle has no version entry, the label shows the prefix alone.
    const auto version = NSBundle::mainBundle().stringForInfoDictionaryKey("CFBundleShortVersionString");
    versionLabel_ = centred("版本" + version.value_or(""), UIFont::systemFontOfSize(16), UIColor_textDarkGrayColor());
    addSubview(versionLabel_);
    line_ = UIView::create();
    line_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    addSubview(line_);
}

void ATAboutHeaderView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGSize size = bounds().size;
    // The offsets stack downwards: logo from 43 to 103, name from 136 to 161, version from 164 to
    // 183. Moving one means changing the sums below it as well.
    logo_->setFrame(CGRectMake((size.width - 60) / 2, 43, 60, 60));
    nameLabel_->setFrame(CGRectMake(20, 43 + 60 + 33, size.width - 40, 25));
    versionLabel_->setFrame(CGRectMake(20, 43 + 60 + 33 + 25 + 3, size.width - 40, 19));
    // One device pixel in points, a third of a point at scale 3, which keeps the line as thin as
    // the screen allows. It lies on the bottom edge; at width 375 it is 301 wide, and under 74 the
    // width stops at 0.
    const double pixel = 1 / UIScreen::mainScreen().scale();
    line_->setFrame(CGRectMake(37, size.height - pixel, std::max(0.0, size.width - 74), pixel));
}

std::string ATAboutFooterView::noticeForYear(const std::string& year) {
    return "© " + year + " Quillory 版权所有";
}

std::shared_ptr<ATAboutFooterView> ATAboutFooterView::create() {
    auto view = std::make_shared<ATAboutFooterView>();
    view->setupViews();
    return view;
}

void ATAboutFooterView::setupViews() {
    setBackgroundColor(UIColor::whiteColor());
    // The year is taken once, in local time, when the footer is built, so a footer left on screen
    // over New Year keeps the old one. tm_year counts from 1900: 124 gives 2024.
    std::time_t now = static_cast<std::time_t>(Clock::wallTimeNow());
    std::tm local{};
    localtime_r(&now, &local);
    label_ = centred(noticeForYear(std::to_string(local.tm_year + 1900)), UIFont::systemFontOfSize(12),
                     UIColor_textDarkGrayColor());
    addSubview(label_);
}

void ATAboutFooterView::layoutSubviews() {
    UIView::layoutSubviews();
    // Leaves 15 pt above and below the label; a footer lower than 30 pt gives a height of 0 rather
    // than a negative one.
    label_->setFrame(CGRectMake(0, 15, bounds().size.width, std::max(0.0, bounds().size.height - 30)));
}

ATAboutItemCell::ATAboutItemCell(UITableViewCellStyle style, const std::string& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setTextColor(UIColor_textBlackColor());
    arrowView_ = std::make_shared<UIImageView>(UIImage::imageNamed("icon_common_cell_indicator_gray"));
    bottomLine_ = UIView::create();
    bottomLine_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(arrowView_);
    contentView()->addSubview(bottomLine_);
}

void ATAboutItemCell::configTitle(const std::string& title, bool) {
    titleLabel_->setText(title);
}

void ATAboutItemCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // At a content width of 375 the title runs from 36 to 315 and the arrow from 332 to 338, level
    // with the right end of the bottom line. The arrow's top is 17 + 10 - 6 = 21, which centres
    // its 12 pt on the title's 20 pt.
    titleLabel_->setFrame(CGRectMake(36, 17, std::max(0.0, size.width - 36 - 60), 20));
    arrowView_->setFrame(CGRectMake(size.width - 37 - 6, 17 + 10 - 6, 6, 12));
    bottomLine_->setFrame(CGRectMake(36, size.height - 0.5, std::max(0.0, size.width - 36 - 37), 0.5));
}

std::string ATAboutController::storeUrl() {
    return std::string("http://") + kStoreHost + "/us/app/id" + std::to_string(kStoreIdentifier);
}

void ATAboutController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    setTitle("关于");
    setupViews();
}

void ATAboutController::setupViews() {
    auto table = UITableView::create(CGRectZero, UITableViewStyle::grouped);
    table->setBackgroundColor(UIColor::whiteColor());
    table->separatorStyle = UITableViewCellSeparatorStyle::none;
    // The identifier must match the one dequeued in cellForRowAtIndexPath, and the factory must
    // make an ATAboutItemCell, since that method casts to it.
    table->registerCell("kATAboutItemCellIdentifier", [](const std::string& id) {
        return std::make_shared<ATAboutItemCell>(UITableViewCellStyle::defaultStyle, id);
    });
    table->dataSource = std::shared_ptr<UITableViewDataSource>(strongSelf(this));
    table->setDelegate(std::shared_ptr<UITableViewDelegate>(strongSelf(this)));
    // The members are locked before use, as they do not keep the views alive; the view hierarchy
    // does. The footer is added after the table, which fills the whole view, so that it is drawn
    // on top.
    view()->addSubview(table);
    tableView_ = table;
    auto footer = ATAboutFooterView::create();
    view()->addSubview(footer);
    footer_ = footer;
}

void ATAboutController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    if (auto table = tableView_.lock())
        table->setFrame(view()->bounds());
    // Placed from the bottom up: the footer's lower edge stays at_mineBottomDistance(34, 0) above
    // the view's bottom edge. Running on each layout pass keeps it there when the size changes.
    if (auto footer = footer_.lock())
        footer->setFrame(CGRectMake(0, size.height - at_mineBottomDistance(34, 0) - ATAboutFooterView::kHeight,
                                    size.width, ATAboutFooterView::kHeight));
}

std::shared_ptr<UITableViewCell> ATAboutController::cellForRowAtIndexPath(UITableView& table, NSIndexPath path) {
    auto cell = std::dynamic_pointer_cast<ATAboutItemCell>(
        table.dequeueReusableCellWithIdentifier("kATAboutItemCellIdentifier", path));
    // The row is checked before it indexes the title array. A cell of another type makes the cast
    // null, and null is then returned.
    if (cell && path.row >= 0 && path.row < 3)
        cell->configTitle(kRowTitles[path.row], path.row + 1 == 3);
    return cell;
}

void ATAboutController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath path) {
    // Deselecting first clears the highlight whichever branch follows, so the row is not still
    // marked when the user comes back.
    table.deselectRowAtIndexPath(path, true);
    auto* nav = navigationController();
    // Rows 0 and 2 push a page and so do nothing without a navigation controller. Row 1 leaves
    // through the application object and works without one.
    if (path.row == 0 && nav) {
        nav->pushViewController(std::make_shared<ATFeedbackController>(), true);
    } else if (path.row == 1) {
        UIApplication::sharedApplication().openURL(storeUrl());
    } else if (path.row == 2 && nav) {
        auto web = std::make_shared<ATWebViewController>();
        // The address is set before the push, so it is in place when the page's view loads.
        web->url = ATInterfaceConfig::shared().logoutUrl();
        nav->pushViewController(web, true);
    }
}
