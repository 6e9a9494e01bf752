// The controller the app's key window starts with. makeRootViewController() is the one place that decides it; the
// app's shell replaces its body when it exists, and everything else (the host, the tests) asks this function.
//
// Until then the root is ATStartPlaceholderController: the app's name, a phone number field and a button that
// greets the number typed. Main thread only.
#pragma once

#include "uikit/UIButton.h"
#include "uikit/UILabel.h"
#include "uikit/UITextField.h"
#include "uikit/UIViewController.h"

#include <memory>

std::shared_ptr<UIViewController> makeRootViewController();

class ATStartPlaceholderController : public UIViewController {
public:
    const char* className() const override { return "ATStartPlaceholderController"; }
    void viewDidLoad() override;

    const std::shared_ptr<UITextField>& phoneField() const { return phoneField_; }
    const std::shared_ptr<UIButton>& greetButton() const { return greetButton_; }
    const std::shared_ptr<UILabel>& greetingLabel() const { return greetingLabel_; }
    // What the button does: greets the number in the field.
    void greet();

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> subtitleLabel_;
    std::shared_ptr<UITextField> phoneField_;
    std::shared_ptr<UIButton> greetButton_;
    std::shared_ptr<UILabel> greetingLabel_;
};
