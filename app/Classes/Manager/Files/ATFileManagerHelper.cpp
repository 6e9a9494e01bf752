// The on-disk layout: base directories from the sandbox and the bundle, per-user folders, and received-file paths.
#include "Classes/Manager/Files/ATFileManagerHelper.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "foundation/MD5.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"
#include "uikit/drawing/UIImage.h"

namespace {

// "Joined": exactly one "/" between the parts.
std::string join(const std::string& base, const std::string& relative) {
    if (relative.empty())
        return base;
    std::string a = base;
    while (!a.empty() && a.back() == '/')
        a.pop_back();
    size_t start = 0;
    while (start < relative.size() && relative[start] == '/')
        ++start;
    return a + "/" + relative.substr(start);
}

// Makes the folder when nothing is there or what is there is not a folder; the outcome is not reported.
std::string ensureFolder(const std::string& path) {
    auto& fm = NSFileManager::defaultManager();
    if (!ATFileManagerHelper::existsItemAtPath(path) || !fm.isDirectoryAtPath(path)) {
        (void)fm.createDirectoryAtPath(path, true);
    }
    return path;
}

std::string userFolder(std::int64_t uid, const char* name) {
    return ensureFolder(join(join(Sandbox::documents(), std::to_string(uid)), name));
}

std::int64_t currentUid() {
    return ATCurrentAccountSource::currentUid();
}

std::string applicationSupport() {
    return join(Sandbox::library(), "Application Support");
}

std::string launchCache(const char* file) {
    return join(ensureFolder(join(Sandbox::documents(), "LaunchAdCache")), file);
}

// Length of the UTF-8 prefix of at most `limit` bytes that ends on a character boundary.
size_t utf8Prefix(const std::string& s, size_t limit) {
    if (s.size() <= limit)
        return s.size();
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

std::string ATFileManagerHelper::pathForDocumentsDirectory() {
    return Sandbox::documents();
}
std::string ATFileManagerHelper::pathForDocumentsDirectoryWithPath(const std::string& path) {
    return join(Sandbox::documents(), path);
}
std::string ATFileManagerHelper::pathForDocumentsDirectoryWithPath(const std::string& path, bool) {
    return ensureFolder(pathForDocumentsDirectoryWithPath(path));
}
std::string ATFileManagerHelper::pathForCachesDirectory() {
    return Sandbox::caches();
}
std::string ATFileManagerHelper::pathForCachesDirectoryWithPath(const std::string& path) {
    return join(Sandbox::caches(), path);
}
std::string ATFileManagerHelper::pathForCachesDirectoryWithPath(const std::string& path, bool) {
    return ensureFolder(pathForCachesDirectoryWithPath(path));
}
std::string ATFileManagerHelper::pathForLibraryDirectory() {
    return Sandbox::library();
}
std::string ATFileManagerHelper::pathForLibraryDirectoryWithPath(const std::string& path) {
    return join(Sandbox::library(), path);
}
std::string ATFileManagerHelper::pathForLibraryDirectoryWithPath(const std::string& path, bool) {
    return ensureFolder(pathForLibraryDirectoryWithPath(path));
}
std::string ATFileManagerHelper::pathForApplicationSupportDirectory() {
    return applicationSupport();
}
std::string ATFileManagerHelper::pathForApplicationSupportDirectoryWithPath(const std::string& path) {
    return join(applicationSupport(), path);
}
std::string ATFileManagerHelper::pathForApplicationSupportDirectoryWithPath(const std::string& path, bool) {
    return ensureFolder(pathForApplicationSupportDirectoryWithPath(path));
}
std::string ATFileManagerHelper::pathForTemporaryDirectory() {
    return Sandbox::tmp();
}
std::string ATFileManagerHelper::pathForTemporaryDirectoryWithPath(const std::string& path) {
    return join(Sandbox::tmp(), path);
}
std::string ATFileManagerHelper::pathForTemporaryDirectoryWithPath(const std::string& path, bool) {
    return ensureFolder(pathForTemporaryDirectoryWithPath(path));
}
std::string ATFileManagerHelper::pathForMainBundleDirectory() {
    return NSBundle::mainBundle().resourcePath();
}
std::string ATFileManagerHelper::pathForMainBundleDirectoryWithPath(const std::string& path) {
    return join(pathForMainBundleDirectory(), path);
}
std::string ATFileManagerHelper::pathForPlistNamed(const std::string& name) {
    return NSBundle::mainBundle().pathForResource(name, "plist").value_or("");
}

bool ATFileManagerHelper::existsItemAtPath(const std::string& path) {
    if (path.empty())
        return false;
    return NSFileManager::defaultManager().fileExistsAtPath(path);
}

std::shared_ptr<UIImage> ATFileManagerHelper::readFileAtPathAsImage(const std::string& path) {
    if (!existsItemAtPath(path))
        return nullptr;
    return UIImage::imageWithContentsOfFile(path);
}

std::string ATFileManagerHelper::documentsDirectoryWithUid(std::int64_t uid) {
    return ensureFolder(join(Sandbox::documents(), std::to_string(uid)));
}

std::string ATFileManagerHelper::tmpDirectoryPathWithUid(std::int64_t uid) {
    return ensureFolder(join(join(Sandbox::tmp(), std::to_string(uid)), "tempCache"));
}
std::string ATFileManagerHelper::tmpDirectoryPathOfCurrentUser() {
    return tmpDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::imageDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "imagecache");
}
std::string ATFileManagerHelper::imageDirectoryPathOfCurrentUser() {
    return imageDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::thumbnailDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "imagecache_Small");
}
std::string ATFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() {
    return thumbnailDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::emojiCollectionDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "collectImage");
}
std::string ATFileManagerHelper::emojiCollectionDirectoryPathOfCurrentUser() {
    return emojiCollectionDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::videoDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "VideoRecorder");
}
std::string ATFileManagerHelper::videoDirectoryPathOfCurrentUser() {
    return videoDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::voiceDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "VoiceRecord");
}
std::string ATFileManagerHelper::voiceDirectoryPathOfCurrentUser() {
    return voiceDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::shortVideoListPlayCachePathWithUid(std::int64_t uid) {
    return userFolder(uid, "ShortVideoPlayCache");
}
std::string ATFileManagerHelper::shortVideoListPlayCachePathOfCurrentUser() {
    return shortVideoListPlayCachePathWithUid(currentUid());
}
std::string ATFileManagerHelper::fileDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "downLoadFiles");
}
std::string ATFileManagerHelper::fileDirectoryPathOfCurrentUser() {
    return fileDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::memoDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "downloadMemo");
}
std::string ATFileManagerHelper::memoDirectoryPathOfCurrentUser() {
    return memoDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::codeImageDirectoryPathWithUid(std::int64_t uid) {
    return userFolder(uid, "codeImage");
}
std::string ATFileManagerHelper::codeImageDirectoryPathOfCurrentUser() {
    return codeImageDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::archieveDataDirectoryPathOfCurrentUser() {
    return userFolder(currentUid(), "ArchieveData");
}
std::string ATFileManagerHelper::headImagesDirectoryPathWithUid(std::int64_t uid) {
    return ensureFolder(join(join(Sandbox::documents(), "HeadImages"), std::to_string(uid)));
}
std::string ATFileManagerHelper::headImagesDirectoryPathOfCurrentUser() {
    return headImagesDirectoryPathWithUid(currentUid());
}
std::string ATFileManagerHelper::logRecordsDirectoryPath() {
    return ensureFolder(join(Sandbox::documents(), "LogRecords"));
}

std::string ATFileManagerHelper::deprecatedFilesPathWithUid(std::int64_t uid) {
    return join(join(Sandbox::documents(), std::to_string(uid)), "download");
}
std::string ATFileManagerHelper::deprecatedGifsPathWithUid(std::int64_t uid) {
    return join(join(Sandbox::documents(), std::to_string(uid)), "gifCache");
}
std::string ATFileManagerHelper::publicDataDBPath() {
    return Sandbox::documents() + "/ALL_PUBLIC.db";
}
std::string ATFileManagerHelper::localDBPathOfCurrentUser() {
    return documentsDirectoryWithUid(currentUid()) + "/ALL_DB.db";
}
std::string ATFileManagerHelper::pathForLaunchFestivalImageCache() {
    return launchCache("festivalImage.jpg");
}
std::string ATFileManagerHelper::pathForLaunchLaunchAdImageCache() {
    return launchCache("adImage.jpg");
}
std::string ATFileManagerHelper::pathForLaunchLaunchDefaultImageCache() {
    return launchCache("defaultImage.jpg");
}

std::string ATFileManagerHelper::bareFileName(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        return "";
    size_t slash = name.rfind('/');
    std::string bare = slash == std::string::npos ? name : name.substr(slash + 1);
    if (bare.empty() || bare == "." || bare == "..")
        return "";
    constexpr size_t kMaxName = 255;
    if (bare.size() > kMaxName) {
        // Keep a short extension so the file still opens as its kind.
        size_t dot = bare.rfind('.');
        std::string ext = (dot != std::string::npos && bare.size() - dot <= 16) ? bare.substr(dot) : "";
        bare = bare.substr(0, utf8Prefix(bare, kMaxName - ext.size())) + ext;
    }
    return bare;
}

std::string ATFileManagerHelper::filePathOfCurrentUserWithFileurl(const std::string& fileurl,
                                                                  const std::string& filename) {
    std::string bare = bareFileName(filename);
    // A message that has no address yet has no download folder: one folder for all of them would mix their files.
    if (bare.empty() || fileurl.empty() || fileurl == "(null)")
        return "";
    std::string folder = fileDirectoryPathOfCurrentUser() + "/" + md5Hex(fileurl);
    auto& fm = NSFileManager::defaultManager();
    if (!fm.fileExistsAtPath(folder))
        (void)fm.createDirectoryAtPath(folder, true);
    return join(folder, bare);
}

std::shared_ptr<UIImage> ATFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(const std::string& filename) {
    std::string bare = bareFileName(filename);
    if (bare.empty())
        return nullptr;
    std::string user = join(Sandbox::documents(), std::to_string(currentUid()));
    for (const char* folder : {"imagecache", "imagecache_Small", "collectImage"}) {
        if (auto image = readFileAtPathAsImage(join(join(user, folder), bare)))
            return image;
    }
    return nullptr;
}

std::string ATFileManagerHelper::imageDirectoryPathOfCurrentUserWithFilename(const std::string& filename) {
    std::string bare = bareFileName(filename);
    if (bare.empty())
        return "";
    return join(imageDirectoryPathOfCurrentUser(), bare);
}

namespace {

// True when `path` is `folder` itself or lies inside it (whole path components only).
bool isWithin(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The sandbox home as a prefix to strip or prepend ("" for a home at the root).
std::string homePrefix() {
    std::string home = Sandbox::homePath();
    return home == "/" ? std::string() : home;
}

} // namespace

std::string ATFileManagerHelper::storedPathFromPath(const std::string& path) {
    const std::string home = homePrefix();
    if (isWithin(path, home + "/Documents"))
        return path.substr(home.size());
    return path;
}

std::string ATFileManagerHelper::pathFromStoredPath(const std::string& stored) {
    if (isWithin(stored, "/Documents"))
        return homePrefix() + stored;
    return stored;
}
