// IDATRemindView: the jump banner of the conversation screen, a button that points at a message further up or down:
// type 1 "@我", 2 "全体成员", 3 "回复了我" (each with the sender's avatar and an orange text), any other type a
// count of new messages ("%d条新消息", at most 999). A pan on the banner is swallowed.
//
// Main thread only. The banner keeps the message it points to (`message`, strong).
#pragma once

#include "Classes/Model/ATMessageItem.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"

#include <memory>
#include <string>

class IDATRemindView : public UIButton {
public:
    explicit IDATRemindView(CGRect frame);
    const char* className() const override { return "IDATRemindView"; }
    // A banner of `type` for a sender with this avatar address and `num` new messages (used by the count kind).
    static std::shared_ptr<IDATRemindView> create(CGRect frame, unsigned type, const std::string& avatarUrl, int num);

    std::shared_ptr<ATMessageItem> message;

    // The content builders of the three kinds.
    void createATView(const std::string& avatarUrl);
    void createApplyView(const std::string& avatarUrl, const std::string& title);
    void createScrollTopView(int count);
    void didClickPan() {}

    // The content views (empty where the kind has none).
    const std::shared_ptr<UIImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<UILabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<UIImageView>& arrowView() const { return arrowView_; }

private:
    void addAvatar(const std::string& avatarUrl);
    void addArrow(CGRect frame, const std::string& image);
    std::shared_ptr<UIImageView> avatarView_;
    std::shared_ptr<UILabel> textLabel_;
    std::shared_ptr<UIImageView> arrowView_;
};
