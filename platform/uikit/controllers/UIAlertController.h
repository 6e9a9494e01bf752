// The platform's alert and action sheet: a title, a message, actions (default, cancel, destructive) and, for
// alerts, text fields. Presented like any controller (its own presentation style is custom, so the presenter
// stays on screen). Pressing an action dismisses the controller and runs the action's handler once the
// dismissal is over; tests press actions by index or title. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UITextField.h"

#include <functional>

enum class UIAlertControllerStyle { actionSheet, alert };
enum class UIAlertActionStyle { defaultStyle, cancel, destructive };

class UIAlertAction {
public:
    using Handler = std::function<void(UIAlertAction&)>;
    static std::shared_ptr<UIAlertAction> actionWithTitle(const std::string& title, UIAlertActionStyle style,
                                                          Handler handler = nullptr) {
        auto a = std::make_shared<UIAlertAction>();
        a->title = title;
        a->style = style;
        a->handler = std::move(handler);
        return a;
    }
    std::string title;
    UIAlertActionStyle style = UIAlertActionStyle::defaultStyle;
    bool enabled = true;
    Handler handler;
};

class UIAlertController : public UIViewController {
public:
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(const std::optional<std::string>& title,
                                                                       const std::optional<std::string>& message,
                                                                       UIAlertControllerStyle style);
    const char* className() const override { return "UIAlertController"; }

    std::optional<std::string> alertTitle;
    std::optional<std::string> message;
    UIAlertControllerStyle preferredStyle() const { return style_; }
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    std::shared_ptr<UIAlertAction> preferredAction;
    // Alerts only; the block configures the new field.
    void addTextFieldWithConfigurationHandler(const std::function<void(UITextField&)>& configure);
    const std::vector<std::shared_ptr<UITextField>>& textFields() const { return textFields_; }

    // What a tap on an action's button does. False for a missing or disabled action.
    bool pressActionAtIndex(std::size_t index);
    bool pressActionWithTitle(const std::string& title);

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override { return UIInterfaceOrientationMaskPortrait; }

private:
    UIAlertControllerStyle style_ = UIAlertControllerStyle::alert;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    std::vector<std::shared_ptr<UITextField>> textFields_;
};
