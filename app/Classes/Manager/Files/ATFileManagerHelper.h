// ATFileManagerHelper: every folder and file path of the app's on-disk layout, per signed-in user, inside the sandbox.
//
// No state and no instances: each call reads the current account (uid 0 when nobody is signed in, so the
// current-user forms then name folders under Documents/0) and the file system at the moment of the call and returns a
// full path. Operations marked "created" make their folder, with missing parents, and return the path even when
// that fails (the caller's later write then fails there). Nothing here deletes anything. Any thread.
//
// File names that come from outside (a message's file name, the last part of a URL) are reduced to one bare path
// component first (see `bareFileName`), so no name can reach outside its folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class UIImage;

class ATFileManagerHelper {
public:
    ATFileManagerHelper() = delete;

    // Base directories; the WithPath: forms join a relative path, the create: forms also make the folder.
    static std::string pathForDocumentsDirectory();
    static std::string pathForDocumentsDirectoryWithPath(const std::string& path);
    static std::string pathForDocumentsDirectoryWithPath(const std::string& path, bool create);
    static std::string pathForCachesDirectory();
    static std::string pathForCachesDirectoryWithPath(const std::string& path);
    static std::string pathForCachesDirectoryWithPath(const std::string& path, bool create);
    static std::string pathForLibraryDirectory();
    static std::string pathForLibraryDirectoryWithPath(const std::string& path);
    static std::string pathForLibraryDirectoryWithPath(const std::string& path, bool create);
    static std::string pathForApplicationSupportDirectory();
    static std::string pathForApplicationSupportDirectoryWithPath(const std::string& path);
    static std::string pathForApplicationSupportDirectoryWithPath(const std::string& path, bool create);
    static std::string pathForTemporaryDirectory();
    static std::string pathForTemporaryDirectoryWithPath(const std::string& path);
    static std::string pathForTemporaryDirectoryWithPath(const std::string& path, bool create);
    static std::string pathForMainBundleDirectory();
    static std::string pathForMainBundleDirectoryWithPath(const std::string& path);
    // The bundle path of "<name>.plist"; empty when the bundle has none.
    static std::string pathForPlistNamed(const std::string& name);

    // False for an empty path; otherwise whether a file or folder exists there.
    static bool existsItemAtPath(const std::string& path);
    // The image in that file, or null (at once for an empty or missing path).
    static std::shared_ptr<UIImage> readFileAtPathAsImage(const std::string& path);

    // The user's folder Documents/<uid> (created); the per-user database lies directly in it.
    static std::string documentsDirectoryWithUid(std::int64_t uid);

    // Per-user folders (all created): the uid form and the current-user form.
    static std::string tmpDirectoryPathWithUid(std::int64_t uid); // tmp/<uid>/tempCache
    static std::string tmpDirectoryPathOfCurrentUser();
    static std::string imageDirectoryPathWithUid(std::int64_t uid); // imagecache
    static std::string imageDirectoryPathOfCurrentUser();
    static std::string thumbnailDirectoryPathWithUid(std::int64_t uid); // imagecache_Small
    static std::string thumbnailDirectoryPathOfCurrentUser();
    static std::string emojiCollectionDirectoryPathWithUid(std::int64_t uid); // collectImage
    static std::string emojiCollectionDirectoryPathOfCurrentUser();
    static std::string videoDirectoryPathWithUid(std::int64_t uid); // VideoRecorder
    static std::string videoDirectoryPathOfCurrentUser();
    static std::string voiceDirectoryPathWithUid(std::int64_t uid); // VoiceRecord
    static std::string voiceDirectoryPathOfCurrentUser();
    static std::string shortVideoListPlayCachePathWithUid(std::int64_t uid); // ShortVideoPlayCache
    static std::string shortVideoListPlayCachePathOfCurrentUser();
    static std::string fileDirectoryPathWithUid(std::int64_t uid); // downLoadFiles
    static std::string fileDirectoryPathOfCurrentUser();
    static std::string memoDirectoryPathWithUid(std::int64_t uid); // downloadMemo
    static std::string memoDirectoryPathOfCurrentUser();
    static std::string codeImageDirectoryPathWithUid(std::int64_t uid); // codeImage
    static std::string codeImageDirectoryPathOfCurrentUser();
    static std::string archieveDataDirectoryPathOfCurrentUser();         // ArchieveData
    static std::string headImagesDirectoryPathWithUid(std::int64_t uid); // Documents/HeadImages/<uid>
    static std::string headImagesDirectoryPathOfCurrentUser();
    static std::string logRecordsDirectoryPath(); // Documents/LogRecords

    // Named only, never created.
    static std::string deprecatedFilesPathWithUid(std::int64_t uid); // Documents/<uid>/download
    static std::string deprecatedGifsPathWithUid(std::int64_t uid);  // Documents/<uid>/gifCache
    static std::string publicDataDBPath();                           // Documents/ALL_PUBLIC.db
    // Documents/<uid>/ALL_DB.db; the user folder is created.
    static std::string localDBPathOfCurrentUser();
    // Documents/LaunchAdCache/<file>; the folder is created.
    static std::string pathForLaunchFestivalImageCache();
    static std::string pathForLaunchLaunchAdImageCache();
    static std::string pathForLaunchLaunchDefaultImageCache();

    // Local path of a received file: downLoadFiles/<md5 of the URL>/<bare file name>; the digest folder is created.
    // Empty when the file name has no usable bare name (empty, ".", "..", or it holds a NUL), and for an empty or
    // "(null)" URL (a message not uploaded yet), so such messages never share one folder.
    static std::string filePathOfCurrentUserWithFileurl(const std::string& fileurl, const std::string& filename);
    // The first image of that (bare) name in imagecache, imagecache_Small, collectImage; null when none holds one.
    static std::shared_ptr<UIImage> readFileOfCurrentUserAsImageWithFilename(const std::string& filename);
    // imagecache (created) joined with the bare name; empty when the name has no usable bare name.
    static std::string imageDirectoryPathOfCurrentUserWithFilename(const std::string& filename);

    // One path component made from a name that came from outside: the part after its last "/", cut to at most 255
    // bytes on a character boundary (keeping a short extension). Empty for "", ".", "..", and any name holding a NUL.
    static std::string bareFileName(const std::string& name);

    // The path rule for local files kept in records: a path inside the current home's Documents folder is stored
    // with the home taken off its front ("<home>/Documents/1/a.png" -> "/Documents/1/a.png"), and a stored path in
    // "/Documents" reads back under the current sandbox home, so stored paths survive a move of the app's home
    // folder. Only the home itself is taken off: a home that lies below some other folder named Documents keeps
    // working. Every other path (another home's, the bundle's, an emoji text) passes unchanged both ways.
    static std::string storedPathFromPath(const std::string& path);
    static std::string pathFromStoredPath(const std::string& stored);
};
