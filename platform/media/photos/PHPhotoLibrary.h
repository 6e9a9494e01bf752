// PHPhotoLibrary: the device's photo library, backed by one folder. Every file in it is an asset whose local
// identifier is its path relative to the folder; every sub-folder is a user album holding the assets inside it (they
// belong to the whole library too). ".mp4", ".mov" and ".m4v" files are videos, the rest pictures. Names starting
// with "." are the library's own: ".assets.json" keeps a small record per asset (creation date, cloud placeholder
// flag, subtypes, pixel size, duration, the movie of a live photo, deleted), and ".cloud/" holds the originals of
// cloud-only assets, which PHImageManager copies in when a request may use the network, and ".thumbnails/" the small
// pictures it keeps (PHImageManager.h).
//
// An asset without a record takes its file's modification time as creation date and has no subtypes. Reads of an
// asset's data run on the library's own queue and answer on the main queue (or fail there when the asset is gone or
// unreadable). Identifiers are outside input: one with an empty, "." or ".." segment, a leading "/", a segment
// starting with "." or a name that is not UTF-8 names no asset (such files are left out of listings). The shared library lives for the process; its folder defaults to
// "<home>/Media/Photos" of the sandbox and can be pointed elsewhere. Any thread.
#pragma once

#include "foundation/Dispatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class PHAssetMediaType { unknown = 0, image = 1, video = 2 };

// The platform's subtype bits.
enum : std::uint64_t {
    PHAssetMediaSubtypePhotoPanorama = 1 << 0,
    PHAssetMediaSubtypePhotoHDR = 1 << 1,
    PHAssetMediaSubtypePhotoScreenshot = 1 << 2,
    PHAssetMediaSubtypePhotoLive = 1 << 3,
};

enum class PHAuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3 };

struct PHAsset {
    std::string localIdentifier;
    PHAssetMediaType mediaType{PHAssetMediaType::image};
    std::string path;
    double creationDate = 0; // seconds since 1970
    std::uint64_t mediaSubtypes = 0;
    std::int64_t pixelWidth = 0, pixelHeight = 0; // 0 when the record does not say
    double duration = 0;                          // seconds, videos
    bool isCloudPlaceholder = false;              // the full data is only in the cloud folder
    bool isDeleted = false;                       // only in the recently-deleted album
    std::string pairedVideoPath;                  // the movie of a live photo
    std::string filename;                         // the last path component

    bool operator==(const PHAsset& other) const { return localIdentifier == other.localIdentifier; }
};
using PHAssetList = std::vector<PHAsset>;

class PHPhotoLibrary {
public:
    using DataCompletion = std::function<void(std::optional<std::vector<std::uint8_t>> data)>;
    using ExportCompletion = std::function<void(bool ok, std::string path)>;

    // What an asset's record may say; see the file comment.
    struct AssetRecord {
        std::optional<double> creationDate;
        bool cloud = false;
        bool deleted = false;
        std::uint64_t subtypes = 0;
        std::int64_t pixelWidth = 0, pixelHeight = 0;
        double duration = 0;
        std::string livePhotoMovie; // identifier of the paired movie
    };

    static PHPhotoLibrary& sharedPhotoLibrary();

    void setFolder(std::string folder);
    std::string folder() const;
    // Where cloud-only originals wait: "<folder>/.cloud".
    std::string cloudFolder() const;

    // Access: authorised unless a test or the app's settings say otherwise. requestAuthorization answers on the main
    // queue with the status (a status not yet determined becomes authorised, as when the member allows access).
    static PHAuthorizationStatus authorizationStatus();
    static void setAuthorizationStatus(PHAuthorizationStatus status);
    static void requestAuthorization(std::function<void(PHAuthorizationStatus)> handler);

    // The asset of that identifier, or nothing.
    std::optional<PHAsset> fetchAssetWithLocalIdentifier(const std::string& localIdentifier) const;
    // Every asset of the library (sub-folders included, the movies of live photos left out), oldest first, ties by
    // identifier.
    PHAssetList allAssets() const;
    // The assets of one sub-folder (a user album), oldest first.
    PHAssetList assetsInFolder(const std::string& relativeFolder) const;
    // The library's sub-folders (user albums), by name.
    std::vector<std::string> albumFolders() const;

    // A library folder that does not exist yet is filled with a copy of `source` (the app's seeded library); false
    // when the copy failed. An existing folder is left as it is.
    bool seedFromFolderIfMissing(const std::string& source);
    // Adds a file to the library (tests, the camera); returns its identifier, or nothing when the write failed.
    std::optional<std::string> addAsset(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // Writes an asset's record (replacing any); false for a bad identifier or a failed write.
    bool setAssetRecord(const std::string& localIdentifier, const AssetRecord& record);
    std::optional<AssetRecord> assetRecord(const std::string& localIdentifier) const;

    void requestImageData(const PHAsset& asset, DataCompletion completion);
    void exportVideo(const PHAsset& asset, const std::string& destinationPath, ExportCompletion completion);

    // Listing by creation date: the still images, newest first; and setting an asset's creation date (the camera,
    // tests). False when there is no such asset.
    std::vector<PHAsset> fetchImageAssetsNewestFirst() const;
    bool setCreationDate(const std::string& localIdentifier, double secondsSince1970);

    // The kind a picture's data names by its first byte: 0xFF "JPEG", 0x89 "PNG", 0x47 "GIF", 0x49 or 0x4D "TIFF",
    // 0x00 "HEIC" when bytes 4 to 11 are "ftypheic", "ftypheix", "ftyphevc" or "ftyphevx"; "JPG" for anything else
    // (empty data too). A first-byte guess, not a check that the data is a picture.
    static std::string contentTypeForImageData(const std::vector<std::uint8_t>& data);
    // True for an identifier that can name an asset (see the file comment).
    static bool isValidIdentifier(const std::string& localIdentifier);

private:
    PHPhotoLibrary();
    PHAssetList listAssets(const std::string& relativeFolder, bool recursive) const;
    // `record`: the asset's record, or null when it has none; `listedFile`: the name was just read from the folder as
    // a regular file (or from a cloud record).
    static std::optional<PHAsset> makeAsset(const std::string& root, const std::string& localIdentifier,
                                            const AssetRecord* record, bool listedFile);
    mutable std::mutex mutex_; // guards folder_ and the record file's read-modify-write
    std::string folder_;
    dispatch_queue_t queue_;
};
