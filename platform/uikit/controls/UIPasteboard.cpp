// The general pasteboard.
#include "uikit/controls/UIPasteboard.h"

// Holds text, an image and a URL as separate values, so writing one leaves the others as they
// were, and counts each write. Text also passes through the backend functions when they are set:
// string() then asks the backend and not the stored texts.
UIPasteboard& UIPasteboard::generalPasteboard() {
    static UIPasteboard board;
    return board;
}

std::optional<std::string> UIPasteboard::string() const {
    if (backend_.read)
        return backend_.read();
    return strings_.empty() ? std::nullopt : std::optional(strings_.front());
}

void UIPasteboard::setString(const std::optional<std::string>& s) {
    strings_.clear();
    if (s)
        strings_.push_back(*s);
    ++changes_;
    // Clearing the text reaches the backend as an empty string, since write takes no optional.
    if (backend_.write)
        backend_.write(s.value_or(""));
}

void UIPasteboard::setStrings(std::vector<std::string> s) {
    strings_ = std::move(s);
    ++changes_;
    if (backend_.write)
        backend_.write(strings_.empty() ? std::string() : strings_.front());
}

void UIPasteboard::setImage(UIImagePtr image) {
    image_ = std::move(image);
    ++changes_;
}

void UIPasteboard::setURL(const std::optional<std::string>& url) {
    url_ = url;
    ++changes_;
}
