// The agreements list page.
#include "LoginModule/ATPrivacyPolicyController.h"

#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Screens/ATWebViewController.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/WeakSelf.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"

// Lists two document rows and opens the matching web page when one is tapped. viewDidLoad lays a
// button over each cell, and the button passes its row index to didSelectRow, which picks the
// address and pushes the page.
void ATPrivacyPolicyController::viewDidLoad() {
    setTitle("账号服务与隐私协议");
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    const double width = UIScreen::mainScreen().bounds().size.width;
    // Rows start 44 pt below the safe area, the height of a navigation bar: with an inset of 20
    // they sit at 64 and 124.
    const double top = UIScreen::mainScreen().safeAreaInsets().top + 44;
    auto weak = weakSelf(this);
    // The order here must match didSelectRow, where row 0 is the privacy policy and row 1 the user
    // agreement.
    const char* titles[numberOfRows] = {"Quillory隐私权政策", "Quillory用户协议"};
    for (std::size_t i = 0; i < numberOfRows; ++i) {
        auto cell =
            std::make_shared<ATGeneralSubTitleCell>(UITableViewCellStyle::defaultStyle, "ATGeneralSubTitleCell");
        cell->setFrame(CGRectMake(0, top + 60.0 * i, width, 60));
        cell->configTitle(titles[i], "");
        view()->addSubview(cell);
        auto tap = UIButton::buttonWithType(UIButtonType::custom);
        tap->setFrame(cell->frame());
        // The index is captured by value because the loop variable is gone by the time of a tap.
        tap->addAction(
            [weak, i](UIControl&) {
                if (auto self = weak.lock())
                    self->didSelectRow(i);
            },
            UIControlEventTouchUpInside);
        view()->addSubview(tap);
        rows_.push_back(cell);
        taps_.push_back(tap);
    }
}

void ATPrivacyPolicyController::didSelectRow(std::size_t row) {
    if (row >= numberOfRows)
        return;
    auto web = std::make_shared<ATWebViewController>();
    web->url = row == 0 ? ATInterfaceConfig::shared().privacyUrl() : ATInterfaceConfig::shared().userProtocolUrl();
    web->setIsShareEnable(false);
    if (navigationController())
        navigationController()->pushViewController(web, true);
}
