// The general pasteboard.
#include "uikit/UIPasteboard.h"

// Every caller shares one board, built on first use; each setter replaces only its own slot, so a
// new image leaves text and URL alone, and counts even an empty write.
UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard board;
    return board;
}

void UIPasteboard::setString(const std::optional<std::string>& s) {
    strings_.clear();
    if (s)
        strings_.push_back(*s);
    ++changes_;
}

void UIPasteboard::setStrings(std::vector<std::string> s) {
    strings_ = std::move(s);
    ++changes_;
}

void UIPasteboard::setImage(UIImagePtr image) {
    image_ = std::move(image);
    ++changes_;
}

void UIPasteboard::setURL(const std::optional<std::string>& url) {
    url_ = url;
    ++changes_;
}
