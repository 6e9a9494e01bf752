// IDMessageCellContext: the services a message row takes from the rest of the app. The screen that shows the rows
// hands each row its context (the conversation hands the row part of its own context, which the composition root
// fills); a context made by the default constructor works on its own, so rows run apart from the services behind
// them. Main thread only. A row keeps a shared reference to its context; the context never changes under a row
// except by its owner on the main thread.
//
// - loadImage: loads an address into an image view with a placeholder and reports the image (nullptr on failure)
//   once. Default: local files only (an absolute path or a "file://" address); anything else fails.
// - uploadGuid / uploadPercent: the send line's current upload (none and 0 by default).
// - chatUser: the contact that sent a message (none by default).
// - myAvatarURL: the signed-in account's avatar address (empty by default).
// - displayName: the shown name of a member by user id (and group id, 0 outside groups); the id as text by default.
// - imageCache: a decoded picture of a message from memory or the user's files; default reads `filepath`, then the
//   user's image folder by the bare `filename`.
// - setThumbnail: keeps the picture a row last showed for a message (the media browser shows it first).
// - staticMapBaseURL: scheme and host of the static-map service.
// - staticMapImage: when set, draws the static map of a place (BD-09) into the view itself instead of loading it
//   from the static-map service (the app sets the map kit's).
#pragma once

#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class UIImageView;
struct ATMessageItem;
struct ATContactItem;

struct IDMessageCellContext {
    // Every service at its default.
    IDMessageCellContext();

    using ImageCompletion = std::function<void(UIImagePtr image)>;
    std::function<void(const std::shared_ptr<UIImageView>& view, const std::string& address, UIImagePtr placeholder,
                       ImageCompletion completion)>
        loadImage;
    std::function<std::string()> uploadGuid;
    std::function<double()> uploadPercent;
    std::function<std::shared_ptr<ATContactItem>(const ATMessageItem&)> chatUser;
    std::function<std::string()> myAvatarURL;
    std::function<std::string(std::int64_t uid, std::int64_t groupId)> displayName;
    std::function<UIImagePtr(const ATMessageItem&)> imageCache;
    std::function<void(ATMessageItem&, UIImagePtr)> setThumbnail;
    std::string staticMapBaseURL = "http://api.map.example";
    std::function<void(const std::shared_ptr<UIImageView>& view, double latitude, double longitude)> staticMapImage;

    // The context of a row that was handed none: the defaults, never changed.
    static const IDMessageCellContext& standard();
};
