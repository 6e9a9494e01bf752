// IDAssetWriterCoordinator: one recording's MPEG-4 file, written from the camera's pictures and the microphone's
// sound through the platform writer, in a seven-state machine:
//   0 idle (tracks may be added), 1 preparing, 2 recording, 3 finish asked for, 4 the platform writer is finishing,
//   5 finished (the file is complete), 6 failed (the file is deleted).
// The delegate hears, on the queue it chose, that preparing finished (2), the recording finished (5) or failed (6).
//
// A finish asked for while already finishing, finished or failed is ignored: it never costs the file. Sound that
// reaches the writing queue before the first picture has started the writing session is dropped (the file starts
// at its first picture). A writer is used for one file and dropped after 5 or 6.
//
// Threads: set-up, prepareToRecord and finishRecording from the caller's thread (the main thread); appends from any
// thread (the capture queues). One lock (statusLock) guards the status and every transition; appends, the finish and
// the clean-up run on the serial writing queue "com.zorv.id.assetwriter.writing"; preparation runs on the
// low-priority global queue; notifications are queued on the delegate's queue, never run under the lock.
#pragma once

#include "foundation/Contract.h"
#include "foundation/Dispatch.h"
#include "media/video/AVAssetWriter.h"
#include "media/video/CMSampleBuffer.h"
#include "uikit/drawing/CGAffineTransform.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class IDAssetWriterCoordinator;

class IDAssetWriterCoordinatorDelegate {
public:
    virtual ~IDAssetWriterCoordinatorDelegate() = default;
    virtual void writerCoordinatorDidFinishPreparing(IDAssetWriterCoordinator& coordinator) = 0;
    virtual void writerCoordinatorDidFailWithError(IDAssetWriterCoordinator& coordinator, const MediaError& error) = 0;
    virtual void writerCoordinatorDidFinishRecording(IDAssetWriterCoordinator& coordinator) = 0;
};

class IDAssetWriterCoordinator : public std::enable_shared_from_this<IDAssetWriterCoordinator> {
public:
    enum Status : std::int64_t {
        kStatusIdle = 0,
        kStatusPreparingToRecord = 1,
        kStatusRecording = 2,
        kStatusFinishingRecordingPart1 = 3,
        kStatusFinishingRecordingPart2 = 4,
        kStatusFinished = 5,
        kStatusFailed = 6,
    };

    // `url`: a file URL or path of the output file.
    static std::shared_ptr<IDAssetWriterCoordinator> initWithURL(const std::string& url);

    void addVideoTrackWithSourceFormatDescription(const CMFormatDescriptionRef& formatDescription,
                                                  const nlohmann::json& videoSettings);
    void addAudioTrackWithSourceFormatDescription(const CMFormatDescriptionRef& formatDescription,
                                                  const nlohmann::json& audioSettings);
    void setVideoTrackTransform(const CGAffineTransform& transform);
    CGAffineTransform videoTrackTransform() const;
    // A delegate without a queue is refused; the queue is replaced only when it differs.
    void setDelegate(std::weak_ptr<IDAssetWriterCoordinatorDelegate> delegate, dispatch_queue_t queue);

    void prepareToRecord();
    void appendVideoSampleBuffer(const CMSampleBufferRef& sampleBuffer);
    void appendAudioSampleBuffer(const CMSampleBufferRef& sampleBuffer);
    void finishRecording();

    std::int64_t status() const;
    const std::string& URL() const { return url_; }
    bool haveStartedSession() const;

    // The H.264 settings for a source without given settings: 4.05 bits a pixel below 640 x 480, else 10.1; 30/s,
    // a key frame every 30.
    static nlohmann::json fallbackVideoSettingsForSourceFormatDescription(const CMFormatDescriptionRef& description);
    static MediaError cannotSetupInputError();
    static MediaError finishAbnormalError();

private:
    IDAssetWriterCoordinator() = default;
    void appendSampleBuffer(const CMSampleBufferRef& sampleBuffer, const AVMediaTypeName& mediaType);
    // The lock is held.
    void transitionToStatus(std::int64_t status, const std::optional<MediaError>& error);
    void prepareOnBackgroundQueue();
    Result<AVAssetWriterInputRef, MediaError> setupAssetWriterVideoInput(const AVAssetWriterRef& writer,
                                                                         const CMFormatDescriptionRef& description,
                                                                         const CGAffineTransform& transform,
                                                                         const nlohmann::json& settings);
    Result<AVAssetWriterInputRef, MediaError> setupAssetWriterAudioInput(const AVAssetWriterRef& writer,
                                                                         const CMFormatDescriptionRef& description,
                                                                         const nlohmann::json& settings);

    mutable HeldMutex<std::recursive_mutex> statusLock_;
    std::int64_t status_ = kStatusIdle;
    bool haveStartedSession_ = false; // writing queue
    std::weak_ptr<IDAssetWriterCoordinatorDelegate> delegate_;
    dispatch_queue_t writingQueue_;
    dispatch_queue_t delegateCallbackQueue_;
    std::string url_;
    AVAssetWriterRef assetWriter_; // under the lock
    CMFormatDescriptionRef audioTrackSourceFormatDescription_;
    nlohmann::json audioTrackSettings_;
    AVAssetWriterInputRef audioInput_; // under the lock
    CMFormatDescriptionRef videoTrackSourceFormatDescription_;
    nlohmann::json videoTrackSettings_;
    AVAssetWriterInputRef videoInput_; // under the lock
    CGAffineTransform videoTrackTransform_ = CGAffineTransformIdentity;
};
