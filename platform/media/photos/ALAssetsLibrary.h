// ALAssetsLibrary: writes into the saved-photos album of the folder-backed photo library (PHPhotoLibrary). Image
// bytes are stored as they are, under a fresh name with the extension their leading bytes call for; a video file is
// copied in under a fresh name with its own extension. Bytes that are no picture, an empty buffer, a missing or
// unreadable video file, or a full disk answer an error. The writes run on a background queue; the completion (the
// new asset's identifier, or an error text) runs on the main queue. Any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ALAssetsLibrary {
public:
    // (identifier of the new asset, error when it failed).
    using WriteCompletion = std::function<void(const std::string& assetURL, const std::optional<std::string>& error)>;

    static void writeImageDataToSavedPhotosAlbum(std::vector<std::uint8_t> data, WriteCompletion completion);
    static void writeVideoAtPathToSavedPhotosAlbum(const std::string& path, WriteCompletion completion);
};
