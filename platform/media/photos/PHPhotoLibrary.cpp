// A folder that stands for the photo library.
#include "media/photos/PHPhotoLibrary.h"

#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <dirent.h>
#include <filesystem>
#include <future>
#include <map>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

constexpr const char* kRecordFile = ".assets.json";

std::atomic<PHAuthorizationStatus> gAuthorization{PHAuthorizationStatus::authorized};

bool isVideoName(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "mp4" || ext == "mov" || ext == "m4v";
}

// Well-formed UTF-8: identifiers travel into records, messages and JSON, which hold text only.
bool isUTF8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 9;
        if (extra == 9 || (extra > 0 && c < 0xC2) || i + extra >= s.size() + (extra == 0 ? 1 : 0))
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

bool isPlainSegment(const std::string& s) {
    return !s.empty() && s[0] != '.' && s.find('\0') == std::string::npos && isUTF8(s);
}

nlohmann::json readRecords(const std::string& folder) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(folder + "/" + kRecordFile);
    if (!bytes.ok())
        return nlohmann::json::object();
    auto parsed = nlohmann::json::parse(bytes.value().begin(), bytes.value().end(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

PHPhotoLibrary::AssetRecord recordFromJSON(const nlohmann::json& j) {
    PHPhotoLibrary::AssetRecord r;
    if (!j.is_object())
        return r;
    auto number = [&](const char* key) -> std::optional<double> {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number())
            return std::nullopt;
        return it->get<double>();
    };
    auto flag = [&](const char* key) {
        auto it = j.find(key);
        return it != j.end() && it->is_boolean() && it->get<bool>();
    };
    r.creationDate = number("date");
    r.cloud = flag("cloud");
    r.deleted = flag("deleted");
    if (auto v = number("subtypes"); v && *v >= 0)
        r.subtypes = static_cast<std::uint64_t>(*v);
    if (auto v = number("width"); v && *v > 0 && *v < 1e6)
        r.pixelWidth = static_cast<std::int64_t>(*v);
    if (auto v = number("height"); v && *v > 0 && *v < 1e6)
        r.pixelHeight = static_cast<std::int64_t>(*v);
    if (auto v = number("duration"); v && *v > 0)
        r.duration = *v;
    if (auto it = j.find("live"); it != j.end() && it->is_string())
        r.livePhotoMovie = it->get<std::string>();
    return r;
}

// Every record of the folder, each read once (a listing looks at each record several times).
using RecordTable = std::map<std::string, PHPhotoLibrary::AssetRecord, std::less<>>;

// Reads the record file straight into the table, with no document in between (a listing of 100,000 assets spent
// most of its time building one): the same reading as recordFromJSON of each member of the top-level object, a
// later member of the same name replacing an earlier one, and nothing at all from a file that is not one JSON
// object.
class RecordReader : public nlohmann::json_sax<nlohmann::json> {
public:
    RecordTable table;

    bool null() override { return value(Value{}); }
    bool boolean(bool v) override { return value(Value{Value::flag, 0, v}); }
    bool number_integer(number_integer_t v) override { return value(Value{Value::number, double(v)}); }
    bool number_unsigned(number_unsigned_t v) override { return value(Value{Value::number, double(v)}); }
    bool number_float(number_float_t v, const string_t&) override { return value(Value{Value::number, v}); }
    bool string(string_t& v) override { return value(Value{Value::text, 0, false, &v}); }
    bool binary(binary_t&) override { return value(Value{}); }
    bool start_object(std::size_t) override {
        ++depth_;
        if (depth_ == 1)
            top_ = true;
        else if (depth_ == 2)
            record_ = &table.insert_or_assign(id_, PHPhotoLibrary::AssetRecord{}).first->second;
        else if (depth_ == 3 && record_)
            clearField(); // a field holding an object
        return true;
    }
    bool key(string_t& k) override {
        if (depth_ == 1)
            id_ = k;
        else if (depth_ == 2)
            field_ = k;
        return true;
    }
    bool end_object() override {
        if (depth_ == 2)
            record_ = nullptr;
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0)
            return false; // not an object: no records
        if (depth_ == 1)
            table.erase(id_); // a member that is not an object is no record
        else if (depth_ == 2 && record_)
            clearField(); // a field holding an array
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        table.clear();
        return false;
    }
    bool complete() const { return top_; }

private:
    struct Value {
        enum Kind { other, number, flag, text } kind = other;
        double number_ = 0;
        bool flag_ = false;
        const std::string* text_ = nullptr;
    };
    // A value of a record's field; any other value (a top-level member that is not an object) drops its name.
    bool value(const Value& v) {
        if (depth_ == 0)
            return false;
        if (depth_ == 1) {
            table.erase(id_);
            return true;
        }
        if (depth_ != 2 || !record_)
            return true;
        PHPhotoLibrary::AssetRecord& r = *record_;
        if (v.kind == Value::number) {
            const double n = v.number_;
            if (field_ == "date")
                r.creationDate = n;
            else if (field_ == "subtypes")
                r.subtypes = n >= 0 ? static_cast<std::uint64_t>(n) : 0;
            else if (field_ == "width")
                r.pixelWidth = n > 0 && n < 1e6 ? static_cast<std::int64_t>(n) : 0;
            else if (field_ == "height")
                r.pixelHeight = n > 0 && n < 1e6 ? static_cast<std::int64_t>(n) : 0;
            else if (field_ == "duration")
                r.duration = n > 0 ? n : 0;
            else
                clearField();
        } else if (v.kind == Value::flag && (field_ == "cloud" || field_ == "deleted")) {
            (field_ == "cloud" ? r.cloud : r.deleted) = v.flag_;
        } else if (v.kind == Value::text && field_ == "live") {
            r.livePhotoMovie = *v.text_;
        } else {
            clearField();
        }
        return true;
    }
    // A field of the wrong type reads as absent.
    void clearField() {
        PHPhotoLibrary::AssetRecord& r = *record_;
        if (field_ == "date")
            r.creationDate.reset();
        else if (field_ == "cloud")
            r.cloud = false;
        else if (field_ == "deleted")
            r.deleted = false;
        else if (field_ == "subtypes")
            r.subtypes = 0;
        else if (field_ == "width")
            r.pixelWidth = 0;
        else if (field_ == "height")
            r.pixelHeight = 0;
        else if (field_ == "duration")
            r.duration = 0;
        else if (field_ == "live")
            r.livePhotoMovie.clear();
    }

    int depth_ = 0;
    bool top_ = false;
    std::string id_, field_;
    PHPhotoLibrary::AssetRecord* record_ = nullptr;
};

RecordTable readRecordTable(const std::string& folder) {
    auto bytes = NSFileManager::defaultManager().contentsAtPath(folder + "/" + kRecordFile);
    if (!bytes.ok())
        return {};
    RecordReader reader;
    if (!nlohmann::json::sax_parse(bytes.value().begin(), bytes.value().end(), &reader) || !reader.complete())
        return {};
    return std::move(reader.table);
}

nlohmann::json recordToJSON(const PHPhotoLibrary::AssetRecord& r) {
    nlohmann::json j = nlohmann::json::object();
    if (r.creationDate)
        j["date"] = *r.creationDate;
    if (r.cloud)
        j["cloud"] = true;
    if (r.deleted)
        j["deleted"] = true;
    if (r.subtypes)
        j["subtypes"] = r.subtypes;
    if (r.pixelWidth)
        j["width"] = r.pixelWidth;
    if (r.pixelHeight)
        j["height"] = r.pixelHeight;
    if (r.duration > 0)
        j["duration"] = r.duration;
    if (!r.livePhotoMovie.empty())
        j["live"] = r.livePhotoMovie;
    return j;
}

// Names in one folder, without the library's own; plain readdir, since a listing of thousands must stay cheap. Only
// regular files (also through a link) are listed, so a listed file needs no stat of its own.
void collectNames(const std::string& root, const std::string& relative, bool recursive,
                  std::vector<std::string>& files) {
    std::string dirPath = relative.empty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir)
        return;
    std::vector<std::string> folders;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (!isPlainSegment(name))
            continue;
        std::string rel = relative.empty() ? name : relative + "/" + name;
        bool isDir = e->d_type == DT_DIR, isFile = e->d_type == DT_REG;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st {};
            const bool found = ::stat((root + "/" + rel).c_str(), &st) == 0;
            isDir = found && S_ISDIR(st.st_mode);
            isFile = found && S_ISREG(st.st_mode);
        }
        if (isDir)
            folders.push_back(rel);
        else if (isFile)
            files.push_back(rel);
    }
    ::closedir(dir);
    if (recursive)
        for (const auto& f : folders)
            collectNames(root, f, false, files);
}

} // namespace

PHPhotoLibrary& PHPhotoLibrary::sharedPhotoLibrary() {
    static PHPhotoLibrary* library = new PHPhotoLibrary();
    return *library;
}

PHPhotoLibrary::PHPhotoLibrary() : queue_(dispatch_queue_create("com.quillory.photos.read")) {}

void PHPhotoLibrary::setFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::string PHPhotoLibrary::folder() const {
    std::lock_guard lock(mutex_);
    return folder_.empty() ? Sandbox::home() + "/Media/Photos" : folder_;
}

std::string PHPhotoLibrary::cloudFolder() const {
    return folder() + "/.cloud";
}

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() {
    return gAuthorization.load();
}

void PHPhotoLibrary::setAuthorizationStatus(PHAuthorizationStatus status) {
    gAuthorization.store(status);
}

void PHPhotoLibrary::requestAuthorization(std::function<void(PHAuthorizationStatus)> handler) {
    if (gAuthorization.load() == PHAuthorizationStatus::notDetermined)
        gAuthorization.store(PHAuthorizationStatus::authorized);
    auto status = gAuthorization.load();
    dispatch_async(dispatch_get_main_queue(), [handler = std::move(handler), status] {
        if (handler)
            handler(status);
    });
}

bool PHPhotoLibrary::isValidIdentifier(const std::string& id) {
    if (id.empty() || id.front() == '/' || id.back() == '/')
        return false;
    std::size_t start = 0;
    while (start <= id.size()) {
        auto slash = id.find('/', start);
        std::string segment = id.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!isPlainSegment(segment))
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

std::optional<PHAsset> PHPhotoLibrary::makeAsset(const std::string& root, const std::string& id,
                                                 const AssetRecord* found, bool listedFile) {
    std::string path = root + "/" + id;
    static const AssetRecord kNone;
    const AssetRecord& record = found ? *found : kNone;
    if (record.cloud)
        path = root + "/.cloud/" + id;
    // A file just listed with a dated record is known to be there; anything else is looked at.
    struct stat st {};
    if (!(listedFile && !record.cloud && record.creationDate) &&
        (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)))
        return std::nullopt;
    PHAsset a;
    a.localIdentifier = id;
    a.path = std::move(path);
    a.mediaType = isVideoName(id) ? PHAssetMediaType::video : PHAssetMediaType::image;
    a.creationDate =
        record.creationDate ? *record.creationDate : double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
    a.mediaSubtypes = record.subtypes;
    a.pixelWidth = record.pixelWidth;
    a.pixelHeight = record.pixelHeight;
    a.duration = record.duration;
    a.isCloudPlaceholder = record.cloud;
    a.isDeleted = record.deleted;
    if (!record.livePhotoMovie.empty() && isValidIdentifier(record.livePhotoMovie))
        a.pairedVideoPath = root + "/" + record.livePhotoMovie;
    auto slash = id.rfind('/');
    a.filename = slash == std::string::npos ? id : id.substr(slash + 1);
    return a;
}

std::optional<PHAsset> PHPhotoLibrary::fetchAssetWithLocalIdentifier(const std::string& localIdentifier) const {
    if (!isValidIdentifier(localIdentifier))
        return std::nullopt;
    const std::string root = folder();
    std::optional<AssetRecord> record;
    auto json = readRecords(root);
    if (auto it = json.find(localIdentifier); it != json.end() && it->is_object())
        record = recordFromJSON(*it);
    return makeAsset(root, localIdentifier, record ? &*record : nullptr, false);
}

PHAssetList PHPhotoLibrary::listAssets(const std::string& relativeFolder, bool recursive) const {
    const std::string root = folder();
    // The folder is read on a thread of its own while the record file is parsed here: for a large library the two
    // take about as long as each other. Without a thread to spare the folder is read here, after the records.
    auto listing = std::async(std::launch::async | std::launch::deferred, [&root, &relativeFolder, recursive] {
        std::vector<std::string> found;
        collectNames(root, relativeFolder, recursive, found);
        std::sort(found.begin(), found.end());
        return found;
    });
    const RecordTable records = readRecordTable(root);
    std::vector<std::string> names = listing.get();
    // Cloud-only assets have no file in the folder yet: their records name them. The movies of live photos are
    // left out.
    std::vector<std::string> pairedMovies, cloudNames;
    for (const auto& [id, record] : records) {
        if (!record.livePhotoMovie.empty())
            pairedMovies.push_back(record.livePhotoMovie);
        if (!record.cloud || !isValidIdentifier(id))
            continue;
        auto slash = id.rfind('/');
        std::string parent = slash == std::string::npos ? "" : id.substr(0, slash);
        if ((recursive && relativeFolder.empty()) || parent == relativeFolder)
            cloudNames.push_back(id); // in string order, as the table is
    }
    if (!cloudNames.empty()) {
        const auto middle = names.insert(names.end(), std::make_move_iterator(cloudNames.begin()),
                                         std::make_move_iterator(cloudNames.end()));
        std::inplace_merge(names.begin(), middle, names.end());
    }
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::sort(pairedMovies.begin(), pairedMovies.end());
    PHAssetList made;
    made.reserve(names.size());
    // The names and the record table are both in string order: one walk through the two finds each name's record.
    auto record = records.begin();
    for (const auto& id : names) {
        if (std::binary_search(pairedMovies.begin(), pairedMovies.end(), id))
            continue;
        while (record != records.end() && record->first < id)
            ++record;
        const AssetRecord* found = record != records.end() && record->first == id ? &record->second : nullptr;
        if (auto a = makeAsset(root, id, found, true))
            made.push_back(std::move(*a));
    }
    // By date, ties in name order: the dates are sorted with the places, and the assets moved once.
    std::vector<std::pair<double, std::size_t>> order(made.size());
    for (std::size_t i = 0; i < made.size(); ++i)
        order[i] = {made[i].creationDate, i};
    std::sort(order.begin(), order.end());
    PHAssetList out;
    out.reserve(made.size());
    for (const auto& [date, i] : order)
        out.push_back(std::move(made[i]));
    return out;
}

PHAssetList PHPhotoLibrary::allAssets() const {
    return listAssets("", true);
}

PHAssetList PHPhotoLibrary::assetsInFolder(const std::string& relativeFolder) const {
    if (!isValidIdentifier(relativeFolder))
        return {};
    return listAssets(relativeFolder, false);
}

std::vector<std::string> PHPhotoLibrary::albumFolders() const {
    std::string root = folder();
    std::vector<std::string> out;
    DIR* dir = ::opendir(root.c_str());
    if (!dir)
        return out;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (!isPlainSegment(name))
            continue;
        struct stat st {};
        if (::stat((root + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            out.push_back(name);
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

bool PHPhotoLibrary::seedFromFolderIfMissing(const std::string& source) {
    std::string target = folder();
    std::error_code ec;
    if (std::filesystem::exists(target, ec) || !std::filesystem::is_directory(source, ec))
        return false;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
    std::filesystem::copy(source, target, std::filesystem::copy_options::recursive, ec);
    return !ec;
}

std::optional<std::string> PHPhotoLibrary::addAsset(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!isValidIdentifier(name))
        return std::nullopt;
    auto& fm = NSFileManager::defaultManager();
    std::string path = folder() + "/" + name;
    (void)fm.createDirectoryAtPath(path.substr(0, path.rfind('/')));
    if (!fm.writeAtomically(path, bytes).ok())
        return std::nullopt;
    return name;
}

bool PHPhotoLibrary::setAssetRecord(const std::string& localIdentifier, const AssetRecord& record) {
    if (!isValidIdentifier(localIdentifier))
        return false;
    std::lock_guard lock(mutex_);
    std::string root = folder_.empty() ? Sandbox::home() + "/Media/Photos" : folder_;
    auto records = readRecords(root);
    records[localIdentifier] = recordToJSON(record);
    auto& fm = NSFileManager::defaultManager();
    (void)fm.createDirectoryAtPath(root);
    return fm.writeAtomically(root + "/" + kRecordFile, records.dump()).ok();
}

std::optional<PHPhotoLibrary::AssetRecord> PHPhotoLibrary::assetRecord(const std::string& localIdentifier) const {
    auto records = readRecords(folder());
    auto it = records.find(localIdentifier);
    if (it == records.end())
        return std::nullopt;
    return recordFromJSON(*it);
}

void PHPhotoLibrary::requestImageData(const PHAsset& asset, DataCompletion completion) {
    dispatch_async(queue_, [asset, completion = std::move(completion)] {
        std::optional<std::vector<std::uint8_t>> data;
        if (auto bytes = NSFileManager::defaultManager().contentsAtPath(asset.path);
            bytes.ok() && !asset.isCloudPlaceholder)
            data = std::move(bytes.value());
        dispatch_async(dispatch_get_main_queue(), [completion, data] {
            if (completion)
                completion(data);
        });
    });
}

void PHPhotoLibrary::exportVideo(const PHAsset& asset, const std::string& destinationPath,
                                 ExportCompletion completion) {
    dispatch_async(queue_, [asset, destinationPath, completion = std::move(completion)] {
        auto& fm = NSFileManager::defaultManager();
        if (fm.fileExistsAtPath(destinationPath))
            (void)fm.removeItemAtPath(destinationPath);
        bool ok = asset.mediaType == PHAssetMediaType::video && !asset.isCloudPlaceholder &&
                  fm.copyItemAtPath(asset.path, destinationPath).ok();
        dispatch_async(dispatch_get_main_queue(), [completion, ok, destinationPath] {
            if (completion)
                completion(ok, destinationPath);
        });
    });
}

std::vector<PHAsset> PHPhotoLibrary::fetchImageAssetsNewestFirst() const {
    std::vector<PHAsset> out;
    for (auto& a : allAssets())
        if (a.mediaType == PHAssetMediaType::image && !a.isDeleted && !a.isCloudPlaceholder)
            out.push_back(std::move(a));
    std::stable_sort(out.begin(), out.end(),
                     [](const PHAsset& a, const PHAsset& b) { return a.creationDate > b.creationDate; });
    return out;
}

bool PHPhotoLibrary::setCreationDate(const std::string& localIdentifier, double secondsSince1970) {
    auto asset = fetchAssetWithLocalIdentifier(localIdentifier);
    if (!asset)
        return false;
    if (auto record = assetRecord(localIdentifier); record && record->creationDate) {
        record->creationDate = secondsSince1970;
        return setAssetRecord(localIdentifier, *record);
    }
    struct timeval times[2];
    for (auto& t : times) {
        t.tv_sec = static_cast<time_t>(secondsSince1970);
        t.tv_usec = static_cast<suseconds_t>((secondsSince1970 - double(t.tv_sec)) * 1e6);
    }
    return ::utimes(asset->path.c_str(), times) == 0;
}

std::string PHPhotoLibrary::contentTypeForImageData(const std::vector<std::uint8_t>& d) {
    if (d.empty())
        return "JPG";
    switch (d[0]) {
        case 0xFF:
            return "JPEG";
        case 0x89:
            return "PNG";
        case 0x47:
            return "GIF";
        case 0x49:
        case 0x4D:
            return "TIFF";
        case 0x00: {
            if (d.size() < 12)
                return "JPG";
            const std::string box(d.begin() + 4, d.begin() + 12);
            return box == "ftypheic" || box == "ftypheix" || box == "ftyphevc" || box == "ftyphevx" ? "HEIC" : "JPG";
        }
        default:
            return "JPG";
    }
}
