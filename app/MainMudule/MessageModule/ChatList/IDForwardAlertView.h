// IDForwardAlertView: the confirmation box of forwarding, a full-screen overlay for the application window: who the
// messages go to ("发送到 ..."), a preview of the messages (one message: its digest in up to three lines; several:
// "sender: digest" of the first two and "共n条转发消息"), a growing note field and the buttons. The box sits between
// equal top and bottom margins chosen by the screen height, rises above the keyboard and grows upwards with the
// note.
//
// Buttons: "取消" (cancel), "发送" (confirm) and the corner "×" (close). Close and cancel tell the delegate
// cancelBtnClickMethods (close also removes the box); confirm and the note field's return key tell it
// sendBtnClickMethods with the note.
//
// Main thread only; the delegate is weak. Make it with loadFromInterface(), then refreshView().
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "Shared/ChatToolBar.h"
#include "Shared/GRLabel.h"
#include "foundation/NSNotificationCenter.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/NSLayoutConstraint.h"
#include "uikit/views/UIView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IDForwardAlertDelegate {
public:
    virtual ~IDForwardAlertDelegate() = default;
    // The note as typed (may be empty).
    virtual void sendBtnClickMethods(const std::optional<std::string>& /*note*/) {}
    virtual void cancelBtnClickMethods() {}
};

class IDForwardAlertView : public UIView, public ChatToolBarDelegate {
public:
    using Messages = std::vector<std::shared_ptr<ATMessageItem>>;
    using People = std::vector<std::shared_ptr<ATContactItem>>;
    // Most UTF-16 units the note field keeps.
    static constexpr std::int32_t kMaxNoteLength = 2000;
    static constexpr double kNoteFieldHeight = ChatToolBar::kMinimumBarHeight;

    explicit IDForwardAlertView(CGRect frame = CGRectZero);
    ~IDForwardAlertView() override;
    // The box built with its parts, margins for the current screen and the keyboard observed.
    static std::shared_ptr<IDForwardAlertView> loadFromInterface();
    const char* className() const override { return "IDForwardAlertView"; }

    // Fills the box with the messages and recipients and makes `target` the delegate.
    void refreshView(const Messages& messages, const People& people, std::weak_ptr<IDForwardAlertDelegate> target);
    // Stops observing the keyboard, removes every subview, then the box itself from its superview.
    void hideView();

    // Button actions.
    void closeBtnClick();
    void cancelBtnClick();
    void determineBtnClick();

    // The note field's callbacks.
    void chatToolBarSendText(const std::string& text) override;
    void chatToolBarTextViewDidChange(UITextView& view) override;
    void chatToolBarFrameChange(double change, double chatToolBarHeight) override;

    double changeCountHeight = 0;
    std::int64_t count = 0;
    std::string MessageContent;
    double FirstHeight = 0;
    bool flag = false;

    std::shared_ptr<UIView> bgview, alterView;
    std::shared_ptr<UIButton> deterBtn;
    std::shared_ptr<ChatToolBar> inputTextView;
    std::shared_ptr<GRLabel> contentLabel1, contentLabel2;
    std::shared_ptr<UILabel> bigTitleLabel;
    std::shared_ptr<UIView> line1View;
    std::shared_ptr<UILabel> smallTitleLabel;
    std::weak_ptr<UIButton> leftBtn, rightBtn;
    std::shared_ptr<NSLayoutConstraint> viewDistanceTop, viewDistancebottom, NSLayoutLeftConstraint,
        nsLayoutRightAlertConstraint, chatToolBarHeight, contentLabel1Height, contentLabel2Height,
        labelAndlabel2Distance, smallLabelHeight, smaLabdistanceLine1, line2DistanceSmaLab, NSLayoutDeterBtnHg,
        NSLayoutCancleBtnHg, NSLayoutBigTitLabelDisTop, NSLayoutBigTitLabelDisBottom, NSLayoutLine3DisBott;
    Messages array;
    std::weak_ptr<IDForwardAlertDelegate> delegate;
    std::weak_ptr<void> clockDelegate;
    std::shared_ptr<NSLayoutConstraint> NSLayoutLine1Height;

    // The margin the interface keeps above and below the box on a screen of that height (nothing for other
    // heights up to 736).
    static std::optional<double> marginForScreenHeight(double height);

private:
    void buildParts();
    void layoutParts();
    void awakeFromInterface();
    void observeKeyboard();
    void keyboardWillChangeFrame(const NSNotification& note);
    void showOneMessage(const ATMessageItem& message, bool smallScreen);
    void showSeveralMessages(bool smallScreen);
    std::string senderLine(const ATMessageItem& message) const;
    std::shared_ptr<UIButton> makeButton(const std::string& title, void (IDForwardAlertView::*action)());

    std::shared_ptr<UIView> line2View_;
    NSNotificationToken keyboardToken_;
};
