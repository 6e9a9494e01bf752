// AVAssetExportSession: re-encodes an asset's picture with H.264 into an MPEG-4 file (its sound is copied), at the
// size and rate of a preset, with an optional byte limit.
//
// Presets: AVAssetExportPresetHighestQuality (the source's size and about its rate), ...MediumQuality (within
// 960 x 540, 1.2 Mbit/s), ...LowQuality (within 480 x 360, 0.4 Mbit/s), ...640x480, ...960x540, ...1280x720
// (within those sizes, 1, 2 and 4 Mbit/s). Sizes apply to the stored picture, which keeps its preferred transform.
// With `fileLengthLimit` the rates are lowered so the whole file fits; an output that would still be larger fails
// with AVErrorFileLengthLimit and is deleted, so a completed export is never larger than the limit.
// The output must not exist yet; a failed or cancelled export leaves no file.
//
// Threads: set the properties, then call exportAsynchronouslyWithCompletionHandler() once; the export runs on a
// global queue and calls the handler there. status(), error(), progress() and cancelExport() are safe from any
// thread.
#pragma once

#include "media/video/AVAsset.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

inline const std::string AVAssetExportPresetHighestQuality = "AVAssetExportPresetHighestQuality";
inline const std::string AVAssetExportPresetMediumQuality = "AVAssetExportPresetMediumQuality";
inline const std::string AVAssetExportPresetLowQuality = "AVAssetExportPresetLowQuality";
inline const std::string AVAssetExportPreset640x480 = "AVAssetExportPreset640x480";
inline const std::string AVAssetExportPreset960x540 = "AVAssetExportPreset960x540";
inline const std::string AVAssetExportPreset1280x720 = "AVAssetExportPreset1280x720";

enum class AVAssetExportSessionStatus {
    unknown = 0,
    waiting = 1,
    exporting = 2,
    completed = 3,
    failed = 4,
    cancelled = 5
};

class AVAssetExportSession : public std::enable_shared_from_this<AVAssetExportSession> {
public:
    // Null for an unknown preset.
    static std::shared_ptr<AVAssetExportSession> exportSessionWithAsset(AVURLAssetRef asset, const std::string& preset);
    static std::vector<std::string> allExportPresets();

    std::string outputURL;
    AVFileType outputFileType = AVFileTypeMPEG4;
    bool shouldOptimizeForNetworkUse = false;
    std::int64_t fileLengthLimit = 0; // bytes; 0: none

    void exportAsynchronouslyWithCompletionHandler(std::function<void()> handler);
    void cancelExport();
    AVAssetExportSessionStatus status() const;
    std::optional<MediaError> error() const;
    float progress() const { return progress_.load(); }
    const std::string& presetName() const { return preset_; }

private:
    AVAssetExportSession() = default;
    Result<void, MediaError> run();
    void finishWith(AVAssetExportSessionStatus status, std::optional<MediaError> error);
    AVURLAssetRef asset_;
    std::string preset_;
    mutable std::mutex mutex_;
    AVAssetExportSessionStatus status_ = AVAssetExportSessionStatus::unknown;
    std::optional<MediaError> error_;
    std::atomic<float> progress_{0};
    std::atomic<bool> cancelled_{false};
};
