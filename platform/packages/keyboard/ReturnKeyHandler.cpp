// The return-key chain.
#include "packages/keyboard/ReturnKeyHandler.h"

#include "foundation/Contract.h"
#include "uikit/controls/UITextField.h"

// Chains inputs in list order: the constructor labels text fields "next", or "done" in the last
// position, and returnPressed moves the focus along. The list holds weak references, so inputs
// that are gone are passed over.
ReturnKeyHandler::ReturnKeyHandler(std::vector<std::weak_ptr<UIView>> inputs) : inputs_(std::move(inputs)) {
    QUILLORY_ASSERT_MAIN_THREAD();
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (auto field = std::dynamic_pointer_cast<UITextField>(inputs_[i].lock()))
            field->returnKeyType = i + 1 == inputs_.size() ? UIReturnKeyType::done : UIReturnKeyType::next;
}

std::shared_ptr<UIView> ReturnKeyHandler::returnPressed(UIView& input) {
    QUILLORY_ASSERT_MAIN_THREAD();
    std::size_t at = inputs_.size();
    for (std::size_t i = 0; i < inputs_.size(); ++i)
        if (inputs_[i].lock().get() == &input)
            at = i;
    if (at == inputs_.size())
        return nullptr;
    // Looks forward only, skipping inputs that are off the window or refuse focus; when none
    // accepts, editing ends.
    for (std::size_t i = at + 1; i < inputs_.size(); ++i) {
        auto next = inputs_[i].lock();
        if (next && next->window() && next->becomeFirstResponder())
            return next;
    }
    input.resignFirstResponder();
    return nullptr;
}
