// The press rule that alert-like controllers share: an enabled action closes its controller, and its handler runs
// once the dismissal has ended, the controller kept alive until then. Out of range or disabled: nothing happens and
// the answer is false. `Action` has `enabled`, `title` and `handler(Action&)`. Main thread.
#pragma once

#include "uikit/controllers/UIViewController.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

template <class Action>
bool pressAlertAction(UIViewController& alert, const std::vector<std::shared_ptr<Action>>& actions, std::size_t index) {
    if (index >= actions.size() || !actions[index]->enabled)
        return false;
    auto action = actions[index];
    auto keep = alert.sharedController();
    alert.dismissViewControllerAnimated(true, [action, keep] {
        if (action->handler)
            action->handler(*action);
    });
    return true;
}

// The first action titled `title`, pressed as above.
template <class Action>
bool pressAlertActionWithTitle(UIViewController& alert, const std::vector<std::shared_ptr<Action>>& actions,
                               const std::string& title) {
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i]->title == title)
            return pressAlertAction(alert, actions, i);
    return false;
}
