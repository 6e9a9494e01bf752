// FakeShortVideos: the training-video feed for tests, benchmarks and local runs, on top of a FakeService, answering
// per member like FakeCatalogue (the member is the connection's uid; 0 when signed out).
//
// Methods answered:
//   "qly.ShortVideo.getShortVideoList"  {"list": the videos of page "current" (from 1; below 1 counts as 1) of
//                                       "rowCount" (1..50, else 10) rows}: 23 videos, so pages of 10, 10, 3, then
//                                       empty; "is_like" is the member's own
//   "qly.ShortVideo.setShortVideoLike"  "video_id" and "is_like" ("1" likes, "0" takes the like back): the member's
//                                       like and the video's count change; an unknown video is {"code": 404}
// The videos are "v01" ... "v23", titled "培训视频 N", their files "${http}/shortvideo/feed_NN.mp4" (the build's
// titled clips), their covers "${http}/shortvideo/cover_NN.png" (drawn), their like counts cycling through 0, 9999,
// 10000, 12345, 99950 and 123456. Among them, on purpose: v04 answers 404 (no file served), v08 is cut short (its
// answers break off after 150,000 bytes), v10 is slow (120,000 bytes a second) and v05 has no cover.
//
// Thread contract: every member is safe from any thread (the answers run on the service's I/O thread); serveOn()
// draws the covers and must run on the main thread.
#pragma once

#include "fake-service/core/FakeFailures.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class FakeHttpServer;

namespace fakeservice {

class FakeService;

class FakeShortVideos {
public:
    static constexpr int kVideoCount = 23;
    static constexpr int kMissingVideo = 4;
    static constexpr int kCutVideo = 8;
    static constexpr int kSlowVideo = 10;
    static constexpr int kCoverlessVideo = 5;
    static constexpr std::size_t kCutAfter = 150'000;
    static constexpr std::size_t kSlowBytesPerSecond = 120'000;

    // Installs the answers on `service`, which must outlive this object's use.
    explicit FakeShortVideos(FakeService& service);

    // Serves the video files found in `videoFolder` (feed_NN.mp4; each one missing or empty is named in `errors`;
    // each is read when first asked for) and the covers on `http`, whose address the records then carry.
    void serveOn(FakeHttpServer& http, const std::string& videoFolder, std::vector<std::string>* errors = nullptr);

    // The record of video n (1..23) as the member sees it.
    nlohmann::json video(int n, std::int64_t member) const;
    // Every like set so far, as (member, video id) pairs.
    std::set<std::pair<std::int64_t, std::string>> likes() const;
    // The next `count` calls of the method get {"code": 500, "msg": "服务繁忙"}.
    void failNext(const std::string& method, int count);
    // Replaces the whole list answer of the next calls of getShortVideoList by `data` (null: back to the videos).
    void answerListWith(const nlohmann::json& data);
    void reset();

    static std::string fileName(int n);

private:
    nlohmann::json page(const nlohmann::json& params, std::int64_t member) const;

    mutable std::mutex mutex_;
    std::string baseUrl_;
    std::set<std::pair<std::int64_t, std::string>> likes_;
    std::map<std::string, std::int64_t> likeCounts_;
    FakeFailures failures_;
    nlohmann::json listOverride_;
};

} // namespace fakeservice
