// A pill-shaped whole-number control, "-" | number field | "+": the buttons step the number by one, the number pad
// types it (no leading 0; digits and spaces only), and every change goes to one callback. A number below the
// minimum is raised to it: live for the stored number, at the end of editing for the field too. Numbers are read
// from the field's text by their leading digits and saturate at the limits of a 64-bit integer (a typed run of
// digits beyond them reads as the limit, never wraps); stepping past a limit stays on it.
//
// Every setFrame with a non-zero rectangle builds the subviews anew (the field's font goes back to 19 points).
// Main thread only. Make it with initWithNumber or stepperWithNumber (they wire the field and the notice).
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UITextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class FGNumberStepper : public UIView, public UITextFieldDelegate {
public:
    using ChangeAction = std::function<void(FGNumberStepper&, int64_t)>;

    FGNumberStepper(int64_t number, int64_t minimum, ChangeAction action);
    ~FGNumberStepper() override;
    // Frame (0, 0, 156, 44), typing allowed, no negative stepping.
    static std::shared_ptr<FGNumberStepper> initWithNumber(int64_t number, int64_t minmualNumber, ChangeAction action);
    static std::shared_ptr<FGNumberStepper> stepperWithNumber(int64_t number, int64_t minmualNumber,
                                                              ChangeAction action) {
        return initWithNumber(number, minmualNumber, std::move(action));
    }
    const char* className() const override { return "FGNumberStepper"; }

    // The value of the field's text (its leading digits, saturating; 0 when there are none).
    int64_t number() const;
    // Stores and shows the number; tells nobody and leaves "-" as it is.
    void setNumber(int64_t number);
    int64_t storedNumber() const { return number_; }
    int64_t minmual() const { return minimum_; }
    bool canInput() const { return canInput_; }
    void setCanInput(bool can) { canInput_ = can; }
    bool negativeSupported() const { return negativeSupported_; }
    void setNegativeSupported(bool s) { negativeSupported_ = s; }
    const std::optional<UIFont>& font() const { return font_; }
    void setFont(const UIFont& font);
    void setNumberChangedBlock(ChangeAction action) { action_ = std::move(action); }

    // Stores the minimum, shows it and disables "-".
    void resetCurrentState();
    // Ends editing (the keyboard goes).
    void endInputAction();

    void setFrame(CGRect frame);
    const std::shared_ptr<UITextField>& numField() const { return numField_; }
    std::shared_ptr<UIButton> leftBtn() const { return leftBtn_.lock(); }
    std::shared_ptr<UIButton> rightBtn() const { return rightBtn_.lock(); }

    // The text's whole-number value: leading blanks, an optional sign, then digits, saturating at the limits.
    static int64_t integerValue(const std::string& text);

    // The field's delegate.
    std::optional<bool> shouldChangeCharactersInRange(UITextField&, NSRange range,
                                                      const std::string& replacement) override;
    std::optional<bool> textFieldShouldBeginEditing(UITextField&) override;
    std::optional<bool> textFieldShouldEndEditing(UITextField&) override;

private:
    void createUI();
    void changeAction(UIButton& button);
    void textDidChange();
    void report();

    int64_t number_;
    int64_t minimum_;
    ChangeAction action_;
    bool canInput_ = true;
    bool negativeSupported_ = false;
    std::optional<UIFont> font_;
    std::shared_ptr<UITextField> numField_;
    std::weak_ptr<UIButton> leftBtn_, rightBtn_;
};
