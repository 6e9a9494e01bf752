/*
 * Puts picture bytes or a video file into the shared photo library from a background queue and
 * reports the outcome on the main queue. Both writers take the same path: check the input, make a
 * fresh name, hand the bytes to PHPhotoLibrary, then give finish either an identifier or an error
 * text. Pictures are recognised by their leading bytes alone and are not decoded.
 */
#include "media/photos/ALAssetsLibrary.h"

#include "foundation/Dispatch.h"
#include "foundation/NSFileManager.h"
#include "media/photos/PHPhotoLibrary.h"

#include <atomic>
#include <cctype>
#include <chrono>
#include <optional>
#include <sys/stat.h>

namespace {

// The counter separates names made in the same microsecond, as in IMG_5000000_1.jpg and
// IMG_5000000_2.jpg; the time separates runs, since the counter restarts with the process.
std::string freshName(const std::string& extension) {
    static std::atomic<unsigned> sequence{0};
    const auto now =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return "IMG_" + std::to_string(now) + "_" + std::to_string(++sequence) + "." + extension;
}

std::string extensionOfType(const std::string& type) {
    if (type == "PNG")
        return "png";
    if (type == "GIF")
        return "gif";
    if (type == "HEIC")
        return "heic";
    if (type == "TIFF")
        return "tiff";
    // JPEG arrives here, as would a kind added to pictureKind without a case above.
    return "jpg";
}

// The picture kind that the data's signature names ("JPEG", "PNG", "GIF", "TIFF", "HEIC"); nothing without one.
std::optional<std::string> pictureKind(const std::vector<std::uint8_t>& d) {
    // Each size test comes before the byte reads it covers, so short or empty data falls through
    // to no kind.
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return "JPEG";
    if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
        return "PNG";
    if (d.size() >= 3 && d[0] == 'G' && d[1] == 'I' && d[2] == 'F')
        return "GIF";
    if (d.size() >= 4 && ((d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0) ||
                          (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42)))
        return "TIFF";
    // Bytes 0 to 3 hold the box size and are skipped. MP4 files carry "ftyp" too, so the brand in
    // bytes 8 to 11 decides: "heic" passes, "mp42" does not.
    if (d.size() >= 12 && d[4] == 'f' && d[5] == 't' && d[6] == 'y' && d[7] == 'p') {
        const std::string brand(d.begin() + 8, d.begin() + 12);
        if (brand == "heic" || brand == "heix" || brand == "hevc" || brand == "hevx" || brand == "mif1" ||
            brand == "msf1")
            return "HEIC";
    }
    return std::nullopt;
}

// An empty completion is allowed. On failure the identifier is an empty string, so callers should
// test the error.
void finish(const ALAssetsLibrary::WriteCompletion& completion, std::string id, std::optional<std::string> error) {
    dispatch_async(dispatch_get_main_queue(), [completion, id = std::move(id), error = std::move(error)] {
        if (completion)
            completion(id, error);
    });
}

} // namespace

void ALAssetsLibrary::writeImageDataToSavedPhotosAlbum(std::vector<std::uint8_t> data, WriteCompletion completion) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [data = std::move(data), completion = std::move(completion)] {
                       const auto kind = pictureKind(data);
                       if (!kind)
                           return finish(completion, {}, std::string("not a picture"));
                       const auto name = freshName(extensionOfType(*kind));
                       auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(name, data);
                       if (!id)
                           return finish(completion, {}, std::string("the photo library could not be written"));
                       finish(completion, *id, std::nullopt);
                   });
}

void ALAssetsLibrary::writeVideoAtPathToSavedPhotosAlbum(const std::string& path, WriteCompletion completion) {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT),
                   [path, completion = std::move(completion)] {
                       struct stat st {};
                       // Turns away directories and empty files before any bytes are read.
                       if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
                           return finish(completion, {}, std::string("no video file"));
                       // The whole video is held in memory until it has been added. Reading can
                       // still fail after the check above, for example without read permission.
                       auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
                       if (!bytes.ok())
                           return finish(completion, {}, std::string("the video could not be read"));
                       // Finds whichever of dot and slash comes last, so a dot in a folder name is
                       // not taken for an extension: "/a/clip.mov" gives "mov", "/a.b/clip" gives
                       // "mp4".
                       const auto dot = path.find_last_of("./");
                       std::string ext = dot != std::string::npos && path[dot] == '.' ? path.substr(dot + 1) : "mp4";
                       for (char c : ext)
                           if (!std::isalnum(static_cast<unsigned char>(c)))
                               ext = "mp4";
                       auto id = PHPhotoLibrary::sharedPhotoLibrary().addAsset(freshName(ext), bytes.value());
                       if (!id)
                           return finish(completion, {}, std::string("the photo library could not be written"));
                       finish(completion, *id, std::nullopt);
                   });
}
