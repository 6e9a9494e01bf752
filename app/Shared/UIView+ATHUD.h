// The app's HUD messages on any view: waiting (spinner or the app's own loader), text toasts, success and
// failure pictures, and hiding. One HUD per view: each call reuses the HUD the view shows (clearing its texts and
// custom view and cancelling the delayed calls aimed at the view) or builds one with the app's look (a solid
// "#000000" box at alpha 0.6, white content, 14 pt details in any number of lines). Durations are seconds; a
// hide is requested only for a duration above 0, and a completion runs once, after the HUD has finished hiding.
// Main thread only.
#pragma once

#include "packages/hud/ProgressHUD.h"

#include <functional>
#include <optional>
#include <string>

class UIViewController;

// The view's HUD, reused or newly built (the first step of every show operation).
std::shared_ptr<ProgressHUD> buildHUDIfNeed(const std::shared_ptr<UIView>& view);
std::shared_ptr<ProgressHUD> at_showActivity(const std::shared_ptr<UIView>& view);
std::shared_ptr<ProgressHUD> at_showActivityMessage(const std::shared_ptr<UIView>& view,
                                                    const std::optional<std::string>& text);
// The app's 17-frame loader with the text under it.
std::shared_ptr<ProgressHUD> at_showKJSMessage(const std::shared_ptr<UIView>& view, const std::string& text);
void at_showMessage(const std::shared_ptr<UIView>& view, const std::string& text, double duration,
                    std::function<void()> completion = nullptr);
// A text toast on a fresh HUD: every HUD of the view goes at once first.
void at_showMessageWithGestureEnable(const std::shared_ptr<UIView>& view, const std::string& text, double duration);
void at_showSuccess(const std::shared_ptr<UIView>& view, const std::optional<std::string>& text, double duration,
                    std::function<void()> completion = nullptr);
// The success HUD over `page`'s view, after which the page, while it is alive, leaves its navigation stack (the forms'
// end after a sent request).
void at_showSuccessThenPop(UIViewController& page, const std::string& text, double duration);
// The failure picture for a text of fewer than 8 UTF-16 units; a 3 s toast for a longer one.
void at_showError(const std::shared_ptr<UIView>& view, const std::optional<std::string>& text, double duration,
                  std::function<void()> completion = nullptr);
// Hides the view's HUD with animation; false when it had none.
bool at_hideHUD(const std::shared_ptr<UIView>& view);
