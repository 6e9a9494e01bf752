// The fake training-video feed.
#include "fake-service/core/FakeShortVideos.h"

#include "fake-service/core/FakeService.h"
#include "fake-service/http/FakeHttpServer.h"
#include "fake-service/http/FakePictures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fakeservice {

namespace {

// Answers the training-video feed's list and like calls from memory and puts its covers and clips
// on the HTTP server. A video is known by its number n, from which its id, title, cover path and
// clip name are all derived, so nothing but likes and counts is stored per video. The constructor
// installs the frame handlers; serveOn() supplies the base address that the listed links start
// with. Tests steer the answers through failNext() and answerListWith(), and reset() clears both.
// The handlers run on the service's I/O thread, so likes, counts, the override and the address are
// guarded by `mutex_`.
constexpr std::int64_t kLikeCounts[] = {0, 9999, 10000, 12345, 99950, 123456};

std::string videoId(int n) {
    char id[8];
    std::snprintf(id, sizeof id, "v%02d", n);
    return id;
}

// The reverse of videoId(), with 0 meaning no such video. The form must be exact: "v07" gives 7 if
// the feed has that many, while "v7" and "v00" give 0.
int numberOf(const std::string& id) {
    if (id.size() != 3 || id[0] != 'v' || !std::isdigit(static_cast<unsigned char>(id[1])) ||
        !std::isdigit(static_cast<unsigned char>(id[2])))
        return 0;
    const int n = std::stoi(id.substr(1));
    return n >= 1 && n <= FakeShortVideos::kVideoCount ? n : 0;
}

std::string coverPath(int n) {
    char path[40];
    std::snprintf(path, sizeof path, "/shortvideo/cover_%02d.png", n);
    return path;
}

// Takes both 2 and "2". Text that std::stoi rejects, such as "abc" or a number too large for int,
// throws and ends in the fallback, but "12abc" reads as 12.
int intParam(const nlohmann::json& params, const char* key, int fallback) {
    auto it = params.find(key);
    if (it == params.end())
        return fallback;
    try {
        if (it->is_number_integer())
            return it->get<int>();
        if (it->is_string())
            return std::stoi(it->get<std::string>());
    } catch (...) {}
    return fallback;
}

// The file's bytes in one read (empty when it cannot be read).
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::string FakeShortVideos::fileName(int n) {
    char name[24];
    std::snprintf(name, sizeof name, "feed_%02d.mp4", n);
    return name;
}

FakeShortVideos::FakeShortVideos(FakeService& service) {
    reset();
    service.answerWith("qly.ShortVideo.getShortVideoList", [this](const FakeRequest& r) {
        // A scripted failure is used up before anything else is looked at, so it also hides an
        // override set by answerListWith().
        if (failures_.take("qly.ShortVideo.getShortVideoList"))
            return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
        {
            // The lock covers just the override and is released before page(), which takes the
            // same mutex again through video().
            std::lock_guard lock(mutex_);
            if (!listOverride_.is_null())
                return FakeAnswer::ok(listOverride_);
        }
        return FakeAnswer::ok(page(r.params(), r.member));
    });
    service.answerWith("qly.ShortVideo.setShortVideoLike", [this](const FakeRequest& r) {
        if (failures_.take("qly.ShortVideo.setShortVideoLike"))
            return FakeAnswer::envelope({{"code", 500}, {"msg", "服务繁忙"}});
        const auto params = r.params();
        const std::string id = params.value("video_id", std::string());
        if (numberOf(id) == 0)
            return FakeAnswer::envelope({{"code", 404}, {"msg", "视频不存在"}});
        // Only the text "1" means like; a missing value or other text takes the like away.
        const bool like = params.value("is_like", std::string()) == "1";
        std::lock_guard lock(mutex_);
        // Likes are kept per member but the count is shared. From 9999, one member's like makes
        // 10000, the same like repeated changes nothing, and a second member's makes 10001.
        // Connections without a member share the key of member 0.
        const auto key = std::make_pair(r.member, id);
        const bool had = likes_.count(key) > 0;
        if (like && !had) {
            likes_.insert(key);
            ++likeCounts_[id];
        } else if (!like && had) {
            likes_.erase(key);
            likeCounts_[id] = std::max<std::int64_t>(0, likeCounts_[id] - 1);
        }
        return FakeAnswer::ok(nlohmann::json::object());
    });
}

void FakeShortVideos::reset() {
    std::lock_guard lock(mutex_);
    likes_.clear();
    likeCounts_.clear();
    // The starting counts repeat in a cycle of six: n = 3 takes index 2, which is 10000, and n = 7
    // is back at index 0.
    for (int n = 1; n <= kVideoCount; ++n)
        likeCounts_[videoId(n)] = kLikeCounts[(n - 1) % std::size(kLikeCounts)];
    failures_.clear();
    listOverride_ = nullptr;
}

void FakeShortVideos::serveOn(FakeHttpServer& http, const std::string& folder, std::vector<std::string>* errors) {
    {
        std::lock_guard lock(mutex_);
        baseUrl_ = http.baseUrl();
    }
    for (int n = 1; n <= kVideoCount; ++n) {
        const std::string path = "/shortvideo/" + fileName(n);
        if (n != kCoverlessVideo)
            http.servePicture(
                coverPath(n),
                fakePicturePNG(
                    {{"text", "培"}, {"colour", n % 2 ? "#2F4858" : "#33658A"}, {"size", 360}, {"shape", "rounded"}}));
        // This clip is left out on purpose, without an error entry; its cover is served and the
        // list still gives its address.
        if (n == kMissingVideo)
            continue;
        const std::string file = folder + "/" + fileName(n);
        std::error_code ec;
        // The error_code overload reports a missing file without throwing. A missing or empty clip
        // is skipped, and the feed goes on listing it.
        const auto size = std::filesystem::file_size(file, ec);
        if (ec || size == 0) {
            if (errors)
                errors->push_back("short videos: no " + file);
            continue;
        }
        // Read when the feed first asks for it: most runs never open the feed.
        http.serveFileMadeOnDemand(path, [file] { return readWholeFile(file); });
        if (n == kCutVideo)
            http.cutAfter(path, kCutAfter);
        if (n == kSlowVideo)
            http.throttle(path, kSlowBytesPerSecond);
    }
}

nlohmann::json FakeShortVideos::video(int n, std::int64_t member) const {
    // Locks for itself, so a caller must not already hold `mutex_`.
    std::lock_guard lock(mutex_);
    const std::string id = videoId(n);
    const auto count = likeCounts_.count(id) ? likeCounts_.at(id) : 0;
    return {{"video_id", id},
            {"title", "培训视频 " + std::to_string(n)},
            {"cover_pic", n == kCoverlessVideo ? std::string() : baseUrl_ + coverPath(n)},
            {"video_url", baseUrl_ + "/shortvideo/" + fileName(n)},
            {"remark", "第 " + std::to_string(n) + " 课：" +
                           (n % 2 ? std::string("水电改造的开槽与布管，横平竖直，弯头用弯管器。")
                                  : std::string("瓷砖铺贴前的找平与弹线，留缝均匀，空鼓要返工。"))},
            {"like_nums", std::to_string(count)},
            {"is_like", likes_.count({member, id}) ? 1 : 0},
            {"video_sort", "0"}};
}

nlohmann::json FakeShortVideos::page(const nlohmann::json& params, std::int64_t member) const {
    // Pages count from 1, and smaller values are raised to 1. A row count outside 1..50 becomes
    // 10, not the nearest limit.
    const int current = std::max(1, intParam(params, "current", 1));
    int rows = intParam(params, "rowCount", 10);
    if (rows < 1 || rows > 50)
        rows = 10;
    nlohmann::json list = nlohmann::json::array();
    // Page 2 with 10 rows runs from 11 to 20 or to the last video, whichever is lower; a page past
    // the end is an empty list, not an error.
    for (int n = (current - 1) * rows + 1; n <= std::min(kVideoCount, current * rows); ++n)
        list.push_back(video(n, member));
    return {{"list", list}};
}

std::set<std::pair<std::int64_t, std::string>> FakeShortVideos::likes() const {
    std::lock_guard lock(mutex_);
    return likes_;
}

void FakeShortVideos::failNext(const std::string& method, int count) {
    // The name must be spelled exactly as in the handlers' take() calls, since that is how a
    // failure is matched.
    failures_.add(method, count);
}

void FakeShortVideos::answerListWith(const nlohmann::json& data) {
    std::lock_guard lock(mutex_);
    // The value is sent as the whole data of each list answer, whatever page is asked for. Passing
    // null brings the normal pages back.
    listOverride_ = data;
}

} // namespace fakeservice
