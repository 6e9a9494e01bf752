// Bar-item badges.
#include "Shared/UIBarItem+YLBadge.h"

#include "uikit/controls/UIImageView.h"

namespace {
// Gives each bar item one badge, stored on the item under the address of this key, so the key's
// value does not matter. The show and clear functions all go through yl_badge, which makes the
// badge on first use.
const char kBadgeKey = 0;
} // namespace

std::shared_ptr<YLBadge> yl_badge(UIBarItem& item) {
    if (auto existing = std::static_pointer_cast<YLBadge>(item.associatedObject(&kBadgeKey)))
        return existing;
    auto badge = YLBadge::create();
    badge->setHidden(true);
    if (auto view = item.view()) {
        for (const auto& sub : view->subviews()) {
            auto icon = std::dynamic_pointer_cast<UIImageView>(sub);
            if (!icon)
                continue;
            // A clipping icon would cut off a badge that reaches past its edge.
            if (icon->clipsToBounds()) {
                view->addSubview(badge);
                badge->setRelativeRect(icon->frame());
            } else {
                icon->addSubview(badge);
            }
            break;
        }
    }
    // Stored even when no icon was found, so later calls return this same badge without searching
    // again.
    item.setAssociatedObject(&kBadgeKey, badge);
    return badge;
}

void yl_showBadge(UIBarItem& item) {
    yl_badge(item)->setHidden(false);
}

void yl_showBadgeNumber(UIBarItem& item, std::size_t number) {
    auto badge = yl_badge(item);
    badge->setText(std::to_string(number));
    badge->setHidden(false);
}

void yl_showBadgeText(UIBarItem& item, const std::string& text) {
    auto badge = yl_badge(item);
    badge->setText(text);
    badge->setHidden(false);
}

void yl_clearBadge(UIBarItem& item) {
    auto badge = yl_badge(item);
    badge->setText("");
    badge->setHidden(true);
}
