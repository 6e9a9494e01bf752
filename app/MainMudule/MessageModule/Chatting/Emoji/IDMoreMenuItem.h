// IDMoreMenuItem: one item of the input bar's plus panel: its kind, title and the pictures of its two states.
// A plain value.
#pragma once

#include <cstdint>
#include <string>

struct IDMoreMenuItem {
    enum : std::int64_t { kTypeImage = 0, kTypeFile = 1, kTypeCamera = 2, kTypeLocation = 3 };

    std::int64_t type = 0;
    std::string title;
    std::string imagePath;     // bundle picture name, normal state
    std::string highImagePath; // bundle picture name, highlighted state

    static IDMoreMenuItem createByType(std::int64_t type, const std::string& title, const std::string& imagePath,
                                       const std::string& highImagePath) {
        return IDMoreMenuItem{type, title, imagePath, highImagePath};
    }
};
