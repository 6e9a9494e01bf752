// IDReplayMessageLabel: the one-line reply (quote) row of the input bar: the quoted message and its introduction
// text ("[图片]", "[语音]", the text of a text message...). Grey 14-point text on a light rounded background,
// truncated at the tail; listed face tokens in it show as their pictures. Main thread only.
#pragma once

#include "Classes/Model/ATMessageItem.h"

#include "uikit/controls/UILabel.h"

#include <memory>
#include <string>

class IDReplayMessageLabel : public UILabel {
public:
    explicit IDReplayMessageLabel(CGRect frame = CGRectZero);
    const char* className() const override { return "IDReplayMessageLabel"; }

    const std::shared_ptr<ATMessageItem>& message() const { return message_; }
    // Keeps the message and shows its introduction, face tokens as pictures.
    void setMessage(const std::shared_ptr<ATMessageItem>& message);
    // The introduction without its first character (locations and files start with "“"); "" stays "".
    std::string contentS() const;

    // The short introduction of a message by its type.
    static std::string introductionOf(const ATMessageItem& message);

private:
    std::shared_ptr<ATMessageItem> message_;
    std::string contentS_;
};
