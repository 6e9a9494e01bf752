// ReturnKeyHandler: chains the return keys of a screen's text inputs, top to bottom. Every text field but the last
// gets the Next key, the last one Done (a text view, whose return key types a line break, keeps its own); pressing
// Next moves the focus to the next input of the chain, Done (or Next on the last input) ends editing. The screen
// reports a return press of one of its inputs through returnPressed (the fields' owners forward
// textFieldShouldReturn); inputs that are gone or no longer in a window are skipped.
//
// Main thread only; the inputs are held weakly.
#pragma once

#include "uikit/views/UIView.h"

#include <memory>
#include <vector>

class ReturnKeyHandler {
public:
    // The inputs in chain order; sets their return keys.
    explicit ReturnKeyHandler(std::vector<std::weak_ptr<UIView>> inputs);

    // The return key of `input` was pressed: focus goes to the next live input, or editing ends. Returns the input
    // that has the focus now (nullptr when editing ended or `input` is not in the chain).
    std::shared_ptr<UIView> returnPressed(UIView& input);
    std::size_t count() const { return inputs_.size(); }

private:
    std::vector<std::weak_ptr<UIView>> inputs_;
};
