// AVAssetWriter and AVAssetWriterInput: MPEG-4 files from timed pictures and sound, encoded with FFmpeg (H.264
// through libx264, AAC with FFmpeg's own encoder).
//
// Use: make the writer for a local file (creation fails when the folder cannot take the file), add one input per
// track, startWriting(), startSessionAtSourceTime() with the first picture's time, append buffers through the
// inputs, then finishWritingWithCompletionHandler(). Buffers whose time is before the session start are dropped;
// times are kept as given (a real-time input's gaps stay gaps). Pictures are scaled (and, for the aspect-fill mode,
// cropped) to the input's output size; sound is resampled to the input's rate and channel count.
// A failed writer keeps its error and leaves whatever it wrote; cancelWriting() deletes the file.
//
// Threads: a writer and its inputs may be called from any thread; one lock per writer orders the calls, and
// encoding runs on the calling thread. The finish runs on a global queue and calls its handler there.
#pragma once

#include "foundation/Result.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CGAffineTransform.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class AVAssetWriterStatus { unknown = 0, writing = 1, completed = 2, failed = 3, cancelled = 4 };

class AVAssetWriter;

class AVAssetWriterInput {
public:
    // `outputSettings` as in AVMediaSettings.h (null: the source format's own size and the fallback rates);
    // `sourceFormatHint` tells the picture size or sound format before the first buffer.
    static std::shared_ptr<AVAssetWriterInput> assetWriterInputWithMediaType(const AVMediaTypeName& mediaType,
                                                                             nlohmann::json outputSettings,
                                                                             CMFormatDescriptionRef sourceFormatHint);
    const AVMediaTypeName& mediaType() const { return mediaType_; }
    const nlohmann::json& outputSettings() const { return settings_; }
    CMFormatDescriptionRef sourceFormatHint() const { return hint_; }

    // Set before the input is added.
    bool expectsMediaDataInRealTime = false;
    CGAffineTransform transform = CGAffineTransformIdentity; // stored as the track's display matrix

    // True while its writer is writing, the session has started and the input is not finished.
    bool isReadyForMoreMediaData() const;
    // Encodes the buffer; false when the writer is not writing or the buffer does not fit the track (the writer
    // then fails with the reason).
    bool appendSampleBuffer(const CMSampleBufferRef& buffer);
    void markAsFinished();

private:
    friend class AVAssetWriter;
    AVAssetWriterInput() = default;
    AVMediaTypeName mediaType_;
    nlohmann::json settings_;
    CMFormatDescriptionRef hint_;
    std::weak_ptr<AVAssetWriter> writer_;
    int track_ = -1;
};
using AVAssetWriterInputRef = std::shared_ptr<AVAssetWriterInput>;

class AVAssetWriter : public std::enable_shared_from_this<AVAssetWriter> {
public:
    // Only local files are written (a plain path or a file URL). An existing file at the path is replaced when
    // writing starts.
    static Result<std::shared_ptr<AVAssetWriter>, MediaError> assetWriterWithURL(const std::string& url,
                                                                                 const AVFileType& fileType);
    ~AVAssetWriter();

    const std::string& path() const;
    bool shouldOptimizeForNetworkUse = false; // the index at the front ("faststart"); set before startWriting

    bool canApplyOutputSettings(const nlohmann::json& settings, const AVMediaTypeName& mediaType) const;
    bool canAddInput(const AVAssetWriterInputRef& input) const;
    void addInput(const AVAssetWriterInputRef& input);

    bool startWriting();
    void startSessionAtSourceTime(CMTime time);
    AVAssetWriterStatus status() const;
    std::optional<MediaError> error() const;

    // Flushes the encoders and closes the file; `handler` runs on a global queue once the status is completed or
    // failed. Ignored (the handler still runs) unless the writer is writing.
    void finishWritingWithCompletionHandler(std::function<void()> handler);
    // Stops at once and deletes the file; blocks until a finish in progress is done.
    void cancelWriting();

    struct Impl;

private:
    friend class AVAssetWriterInput;
    AVAssetWriter() = default;
    bool append(AVAssetWriterInput& input, const CMSampleBufferRef& buffer);
    bool ready(const AVAssetWriterInput& input) const;
    void finishInput(AVAssetWriterInput& input);
    std::unique_ptr<Impl> impl_;
};
using AVAssetWriterRef = std::shared_ptr<AVAssetWriter>;
