// The general pasteboard: text, several texts, an image, a URL. One process-wide board (generalPasteboard),
// main thread only; the change count goes up with every write.
#pragma once

#include "uikit/UIImage.h"

#include <optional>
#include <string>
#include <vector>

class UIPasteboard {
public:
    static UIPasteboard& generalPasteboard();
    std::optional<std::string> string() const {
        return strings_.empty() ? std::nullopt : std::optional(strings_.front());
    }
    void setString(const std::optional<std::string>& s);
    const std::vector<std::string>& strings() const { return strings_; }
    void setStrings(std::vector<std::string> s);
    UIImagePtr image() const { return image_; }
    void setImage(UIImagePtr image);
    std::optional<std::string> URL() const { return url_; }
    void setURL(const std::optional<std::string>& url);
    bool hasStrings() const { return !strings_.empty(); }
    long changeCount() const { return changes_; }

private:
    std::vector<std::string> strings_;
    UIImagePtr image_;
    std::optional<std::string> url_;
    long changes_ = 0;
};
