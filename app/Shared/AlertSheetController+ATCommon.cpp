// The common confirmation alert.
#include "Shared/AlertSheetController+ATCommon.h"

#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIViewController+ATAdditions.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

// Prepares the two halves of a confirmation dialog. One function measures the message, builds a
// header view of exactly that size and wraps it in an alert; the other makes a styled button,
// which the caller adds to the alert itself.
std::shared_ptr<AlertSheetController> AlertSheetController_factoryCommonAlertCtl(const std::string& message) {
    auto header = UIView::create();
    auto label = UILabel::create();
    UIFont font = UIFont::systemFontOfSize(16);
    label->setFont(font);
    label->setTextColor(UIColor_textBlackColor());
    label->setLineBreakMode(NSLineBreakMode::byCharWrapping);
    label->setNumberOfLines(0);
    NSAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = UIColor_textBlackColor();
    NSParagraphStyle paragraph;
    paragraph.lineSpacing = 6;
    paragraph.lineBreakMode = NSLineBreakMode::byCharWrapping;
    attributes.paragraphStyle = paragraph;
    // The attributed text carries its own font, colour and wrapping, so they are repeated in the
    // attributes; the line spacing can only be given through the paragraph style.
    label->setAttributedText(NSAttributedString(message, attributes));
    header->addSubview(label);
    // With the 30-point margins the header is the screen width less 100, which leaves the 50
    // points a side that minDistanceToEdges asks for: a 375-point screen gives a 215-point label
    // and a 275-point header.
    double width = UIScreen::mainScreen().bounds().size.width - 160;
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(header).offset(30);
        make.right().bottom().equalTo(header).offset(-30);
        make.width().equalTo(width);
    });
    // The header takes the size its label needs.
    double height = label->intrinsicContentSizeForWidth(width).height + 60;
    // The 60 added to both dimensions is the pair of 30-point margins from the constraints, so
    // these numbers have to change together.
    header->setFrame(CGRectMake(0, 0, width + 60, height));
    auto alert =
        AlertSheetController::alertControllerWithCustomHeaderView(header, AlertSheetStyle(1), AlertSheetAnimation(5));
    setAt_automaticallySetModalPresentationStyle(*alert, false);
    alert->modalPresentationStyle = UIModalPresentationStyle::custom;
    alert->tapBackgroundToDismiss = false;
    alert->minDistanceToEdges = 50;
    return alert;
}

std::shared_ptr<AlertSheetAction> AlertSheetAction_commonAction(const std::string& title,
                                                                std::function<void(AlertSheetAction&)> handler) {
    auto action = AlertSheetAction::actionWithTitle(title, AlertSheetActionStyle::defaultStyle, std::move(handler));
    action->titleColor = UIColor_colorWithHex(0x5B6A91);
    action->titleFont = UIFont::boldSystemFontOfSize(16);
    return action;
}
