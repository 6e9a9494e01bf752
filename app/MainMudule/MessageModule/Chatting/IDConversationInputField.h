// IDConversationInputField: the conversation's input bar as the controller levels see it: a text box with a send
// key, and the voice, face and plus buttons that choose the input mode. The controller talks to the bar only through
// this interface (text, mode buttons, first responder), so a richer bar can take its place behind the same calls.
//
// Main thread only. Callbacks are set by the input bar level and hold the controller weakly.
#pragma once

#include "uikit/UIButton.h"
#include "uikit/UITextField.h"
#include "uikit/UIView.h"

#include <functional>
#include <memory>
#include <string>

class IDConversationInputField : public UIView, public UITextFieldDelegate {
public:
    static std::shared_ptr<IDConversationInputField> create(CGRect frame);
    explicit IDConversationInputField(CGRect frame);
    const char* className() const override { return "IDConversationInputField"; }

    // The send key (return key of the text box) or the send button: the current text.
    std::function<void(const std::string& text)> onSendText;
    // The mode buttons: 4 voice, 2 face, 3 plus.
    std::function<void(std::uint64_t mode)> onModeButton;
    // The text box began editing (the keyboard mode starts).
    std::function<void()> onBeginEditing;
    // The text changed (typing notice).
    std::function<void(const std::string& text)> onTextChanged;

    std::string text() const;
    void setText(const std::string& text);
    void insertText(const std::string& text);
    bool becomeInputFirstResponder();
    bool resignInputFirstResponder();
    bool isInputFirstResponder() const;
    void setAllowsTopLineView(bool allows);
    bool allowsSendVoice = true, allowsSendFace = true, allowsSendMultiMedia = true;

    const std::shared_ptr<UITextField>& textView() const { return textView_; }
    const std::shared_ptr<UIButton>& voiceButton() const { return voiceButton_; }
    const std::shared_ptr<UIButton>& faceButton() const { return faceButton_; }
    const std::shared_ptr<UIButton>& moreButton() const { return moreButton_; }
    const std::shared_ptr<UIButton>& sendButton() const { return sendButton_; }

    void layoutSubviews() override;
    std::optional<bool> textFieldShouldReturn(UITextField&) override;
    void textFieldDidBeginEditing(UITextField&) override;

private:
    void build();
    void send();
    std::shared_ptr<UITextField> textView_;
    std::shared_ptr<UIButton> voiceButton_, faceButton_, moreButton_, sendButton_;
    std::shared_ptr<UIView> topLine_;
    bool built_ = false;
};
