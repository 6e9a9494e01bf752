// The general pasteboard: text, several texts, an image, a URL. One process-wide board (generalPasteboard),
// main thread only; the change count goes up with every write.
//
// A host may back the text with the desktop's clipboard (setTextBackend): string() and hasStrings() then read the
// desktop's text, and every text written (the first of setStrings) goes to the desktop as well.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class UIPasteboard {
public:
    static UIPasteboard& generalPasteboard();
    std::optional<std::string> string() const;
    void setString(const std::optional<std::string>& s);
    const std::vector<std::string>& strings() const { return strings_; }
    void setStrings(std::vector<std::string> s);
    UIImagePtr image() const { return image_; }
    void setImage(UIImagePtr image);
    std::optional<std::string> URL() const { return url_; }
    void setURL(const std::optional<std::string>& url);
    bool hasStrings() const { return string().has_value(); }
    long changeCount() const { return changes_; }

    // The desktop clipboard behind the text: `read` gives its text (none when empty), `write` replaces it. Empty
    // functions put the board back on its own.
    struct TextBackend {
        std::function<std::optional<std::string>()> read;
        std::function<void(const std::string&)> write;
    };
    void setTextBackend(TextBackend backend) { backend_ = std::move(backend); }

private:
    std::vector<std::string> strings_;
    UIImagePtr image_;
    std::optional<std::string> url_;
    long changes_ = 0;
    TextBackend backend_;
};
