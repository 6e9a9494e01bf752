// Alert actions, their buttons and pressing them.
#include "uikit/controllers/UIAlertController.h"

#include "foundation/Log.h"
#include "uikit/controllers/UIAlertActionPress.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"

// Collects texts, actions and text fields, then lays them out as a box of labels, fields and
// buttons when the view loads. A button tap and a press by index or title end in the same shared
// press rule, which dismisses the controller and then runs the handler. The box is built from the
// lists as they stand in viewDidLoad, so fill them before the view is loaded.
std::shared_ptr<UIAlertController>
UIAlertController::alertControllerWithTitle(const std::optional<std::string>& title,
                                            const std::optional<std::string>& message, UIAlertControllerStyle style) {
    auto a = std::make_shared<UIAlertController>();
    a->alertTitle = title;
    a->message = message;
    a->style_ = style;
    a->modalPresentationStyle = UIModalPresentationStyle::custom;
    return a;
}

void UIAlertController::addAction(const std::shared_ptr<UIAlertAction>& action) {
    // A null action is dropped here, so the loops over actions_ can use each entry unchecked.
    if (!action)
        return;
    // One cancel action at most: the platform refuses a second one.
    if (action->style == UIAlertActionStyle::cancel)
        for (auto& a : actions_)
            if (a->style == UIAlertActionStyle::cancel) {
                LOG_WARN("UIAlertController: a second cancel action (\"{}\") was not added", action->title);
                return;
            }
    actions_.push_back(action);
}

void UIAlertController::addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure) {
    if (style_ != UIAlertControllerStyle::alert) {
        LOG_WARN("UIAlertController: text fields belong to alerts only");
        return;
    }
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 240, 30));
    field->borderStyle = UITextBorderStyle::roundedRect;
    // The caller configures the field before it joins the list; its frame is provisional, as
    // viewDidLoad sets another.
    if (configure)
        configure(*field);
    textFields_.push_back(field);
}

bool UIAlertController::pressActionAtIndex(std::size_t index) {
    return pressAlertAction(*this, actions_, index);
}

bool UIAlertController::pressActionWithTitle(const std::string& title) {
    return pressAlertActionWithTitle(*this, actions_, title);
}

void UIAlertController::viewDidLoad() {
    UIViewController::viewDidLoad();
    // A dimmed screen with a white box: title, message, text fields and one button per action.
    auto root = view();
    root->setBackgroundColor(UIColor::colorWithWhite(0, 0.4));
    CGSize screen = root->bounds().size;
    // An alert has a fixed width, while a sheet leaves 8 points free on either side of the screen.
    double width = style_ == UIAlertControllerStyle::alert ? 270 : screen.width - 16;
    auto box = UIView::create();
    box->setBackgroundColor(UIColor::whiteColor());
    box->layer().setCornerRadius(13);
    box->setClipsToBounds(true);
    // The top edge of the next row, and at the end the height of the box. The lambda captures it
    // by reference so that each label moves it on: a title 20 points high takes it from 16 to 42.
    double y = 16;
    auto addLabel = [&](const std::string& text, const UIFont& font) {
        auto l = UILabel::create();
        l->setNumberOfLines(0);
        l->setTextAlignment(NSTextAlignment::center);
        l->setFont(font);
        l->setText(text);
        // The height is practically unlimited, so a long text wraps within the width and reports
        // its full height.
        CGSize s = l->sizeThatFits({width - 32, 1e6});
        l->setFrame(CGRectMake(16, y, width - 32, s.height));
        box->addSubview(l);
        y += s.height + 6;
    };
    if (alertTitle)
        addLabel(*alertTitle, UIFont::boldSystemFontOfSize(17));
    if (message)
        addLabel(*message, UIFont::systemFontOfSize(13));
    for (auto& f : textFields_) {
        f->setFrame(CGRectMake(16, y, width - 32, 30));
        box->addSubview(f);
        y += 36;
    }
    y += 8;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        auto b = UIButton::buttonWithType(UIButtonType::system);
        b->setTitle(actions_[i]->title, UIControlStateNormal);
        b->setTitleColor(actions_[i]->style == UIAlertActionStyle::destructive ? UIColor::redColor()
                                                                               : UIColor::colorWithRed(0, 0.48, 1, 1),
                         UIControlStateNormal);
        b->setFrame(CGRectMake(0, y, width, 44));
        // The controller owns its view, and through it the buttons; a strong pointer in the block
        // would close a cycle and keep them all alive.
        std::weak_ptr<UIViewController> weak = sharedController();
        b->addAction(
            [weak, i](UIControl&) {
                // The index stays right because actions are only ever appended. The cast holds
                // because the pointer came from this same object.
                if (auto a = std::static_pointer_cast<UIAlertController>(weak.lock()))
                    a->pressActionAtIndex(i);
            },
            UIControlEventTouchUpInside);
        box->addSubview(b);
        y += 44;
    }
    // An alert is centred and a sheet sits 34 points above the bottom edge. With a screen 568 high
    // and a box of 200, the top is 184 for an alert and 334 for a sheet.
    double top = style_ == UIAlertControllerStyle::alert ? (screen.height - y) / 2 : screen.height - y - 34;
    box->setFrame(CGRectMake((screen.width - width) / 2, top, width, y));
    root->addSubview(box);
}
