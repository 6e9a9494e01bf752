// PHPhotoLibrary: the device's photo library as the send line reads it, backed by one folder: every file in it is an
// asset whose local identifier is the file name; ".mp4", ".mov" and ".m4v" files are videos, the rest pictures.
//
// Reads of an asset's data run on the library's own queue and answer on the main queue (or fail there when the
// asset is gone or unreadable). A video "export" copies the file to the destination as it is (no re-encoding here).
// Identifiers are outside input: one holding a path separator, "." or ".." names no asset. The shared library lives
// for the process; its folder defaults to "<home>/Media/Photos" of the sandbox and can be pointed elsewhere. Any
// thread.
#pragma once

#include "foundation/Dispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class PHAssetMediaType { image, video };

struct PHAsset {
    std::string localIdentifier;
    PHAssetMediaType mediaType{PHAssetMediaType::image};
    std::string path;
    double creationDate = 0; // seconds since 1970; set by the listing below
};

class PHPhotoLibrary {
public:
    using DataCompletion = std::function<void(std::optional<std::vector<std::uint8_t>> data)>;
    using ExportCompletion = std::function<void(bool ok, std::string path)>;

    static PHPhotoLibrary& sharedPhotoLibrary();

    void setFolder(std::string folder);
    std::string folder() const;

    // The asset of that identifier, or nothing.
    std::optional<PHAsset> fetchAssetWithLocalIdentifier(const std::string& localIdentifier) const;
    // Adds a file to the library (tests, the camera); returns its identifier, or nothing when the write failed.
    std::optional<std::string> addAsset(const std::string& name, const std::vector<std::uint8_t>& bytes);

    void requestImageData(const PHAsset& asset, DataCompletion completion);
    void exportVideo(const PHAsset& asset, const std::string& destinationPath, ExportCompletion completion);

    // Listing by creation date (an asset's creation date is its file's modification time): the still images, newest
    // first; and setting an asset's creation date (the camera, tests). False when there is no such asset.
    std::vector<PHAsset> fetchImageAssetsNewestFirst() const;
    bool setCreationDate(const std::string& localIdentifier, double secondsSince1970);

    // "JPEG", "PNG", "GIF", "TIFF" or "HEIC" by the leading bytes, "JPG" for anything else.
    static std::string contentTypeForImageData(const std::vector<std::uint8_t>& data);

private:
    PHPhotoLibrary();
    mutable std::mutex mutex_;
    std::string folder_;
    dispatch_queue_t queue_;
};
