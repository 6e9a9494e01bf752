// A customisable alert and action sheet: an optional custom header view (or a title and message), actions in
// the package's button style, shown centred (alert) or at the bottom (action sheet) over a dimmed background
// with one of the package's animations. A tap on the background dismisses it unless switched off; the content
// keeps at least minDistanceToEdges from the screen's sides. Pressing an action dismisses, then runs its handler.
// Presented like any controller with the custom presentation style. Main thread only.
#pragma once

#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"

#include <functional>

// The values are the package's own: callers pass them as numbers.
enum class AlertSheetStyle { actionSheet = 0, alert = 1 };
enum class AlertSheetAnimation {
    fromBottom = 0,
    fromTop = 1,
    fromRight = 2,
    fromLeft = 3,
    fade = 4,
    shrink = 5,
    expand = 6,
    none = 7
};
enum class AlertSheetActionStyle { defaultStyle, cancel, destructive };

class AlertSheetAction {
public:
    static std::shared_ptr<AlertSheetAction> actionWithTitle(const std::string& title, AlertSheetActionStyle style,
                                                             std::function<void(AlertSheetAction&)> handler = nullptr) {
        auto a = std::make_shared<AlertSheetAction>();
        a->title = title;
        a->style = style;
        a->handler = std::move(handler);
        return a;
    }
    std::string title;
    AlertSheetActionStyle style = AlertSheetActionStyle::defaultStyle;
    std::optional<UIColor> titleColor;
    std::optional<UIFont> titleFont;
    bool enabled = true;
    std::function<void(AlertSheetAction&)> handler;
};

class AlertSheetController : public UIViewController {
public:
    static std::shared_ptr<AlertSheetController> alertControllerWithCustomHeaderView(std::shared_ptr<UIView> header,
                                                                                     AlertSheetStyle style,
                                                                                     AlertSheetAnimation animation);
    static std::shared_ptr<AlertSheetController> alertControllerWithTitle(const std::string& title,
                                                                          const std::string& message,
                                                                          AlertSheetStyle style,
                                                                          AlertSheetAnimation animation);
    const char* className() const override { return "AlertSheetController"; }

    AlertSheetStyle preferredStyle() const { return style_; }
    AlertSheetAnimation animationType() const { return animation_; }
    std::shared_ptr<UIView> customHeaderView() const { return header_; }
    void addAction(const std::shared_ptr<AlertSheetAction>& action);
    const std::vector<std::shared_ptr<AlertSheetAction>>& actions() const { return actions_; }
    bool tapBackgroundToDismiss = true;
    double minDistanceToEdges = 15;

    // A tap on the dimmed background.
    void tapBackground();
    bool pressActionAtIndex(std::size_t index);
    bool pressActionWithTitle(const std::string& title);
    // The box holding the header and the buttons (made with the view).
    std::shared_ptr<UIView> contentView() const { return content_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    AlertSheetStyle style_ = AlertSheetStyle::alert;
    AlertSheetAnimation animation_ = AlertSheetAnimation::fade;
    std::shared_ptr<UIView> header_;
    std::vector<std::shared_ptr<AlertSheetAction>> actions_;
    std::shared_ptr<UIView> content_;
    std::shared_ptr<UIButton> background_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
};
