// IDMessageCellServices: the few services the message rows take from the rest of the app, as replaceable hooks
// with working defaults, so the rows run before (and apart from) the services behind them. The app wires them at
// start (the image download and cache service, the send line's upload state, the contact cache); tests replace
// them. Main thread only; one process-wide instance.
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
//   from the static-map service (the app installs the map kit's).
#pragma once

#include "uikit/UIImage.h"

#include <functional>
#include <memory>
#include <string>

class UIImageView;
struct ATMessageItem;
struct ATContactItem;

struct IDMessageCellServices {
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

    static IDMessageCellServices& shared();
    // Puts every hook back to its default.
    static void reset();
};
