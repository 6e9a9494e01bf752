// The controller whose root view a view is: the view layer keeps it (UIView::owningController, the responder
// chain's step from a root view to its controller) and the controller layer sets it when a controller takes or
// gives up its view, so the view layer needs nothing of the controllers. Main thread only.
#pragma once

#include <memory>

class UIResponder;
class UIView;

namespace uikit {
// An empty `controller` clears the owner.
void setOwningController(UIView& view, std::weak_ptr<UIResponder> controller);
} // namespace uikit
