/*
 * Writes one recording into an MPEG-4 file through the platform writer, driven by a status that
 * moves forward under one lock. Tracks are described while idle; prepareToRecord then builds the
 * writer and its inputs on a background queue, and success opens the way for sample buffers. Each
 * accepted buffer travels through the serial writing queue, and the finish request takes the same
 * queue, so it runs behind the buffers queued before it. transitionToStatus makes every status
 * change, and it also queues the clean-up and the delegate's notices.
 */
#include "MainMudule/MessageModule/ShortVideo/IDAssetWriterCoordinator.h"

#include "foundation/Log.h"
#include "media/video/AVMediaSettings.h"

#include <cmath>
#include <cstdio>

namespace {

using Lock = std::lock_guard<HeldMutex<std::recursive_mutex>>;

std::string pathOf(const std::string& url) {
    if (url.rfind("file://", 0) == 0)
        return url.substr(7);
    return url;
}

} // namespace

std::shared_ptr<IDAssetWriterCoordinator> IDAssetWriterCoordinator::initWithURL(const std::string& url) {
    std::shared_ptr<IDAssetWriterCoordinator> c(new IDAssetWriterCoordinator);
    c->writingQueue_ = dispatch_queue_create("com.zorv.id.assetwriter.writing");
    // A quarter turn stands in until setVideoTrackTransform is called; it replaces the identity
    // the member starts with.
    c->videoTrackTransform_ = CGAffineTransformMakeRotation(M_PI_2);
    c->url_ = url;
    return c;
}

MediaError IDAssetWriterCoordinator::cannotSetupInputError() {
    return MediaError{"com.example", 0, "Recording cannot be started", "Cannot setup asset writer input."};
}

MediaError IDAssetWriterCoordinator::finishAbnormalError() {
    return MediaError{"com.zorv.id.assetwriter", 0, "Recording finish abnormal", "Not recording"};
}

void IDAssetWriterCoordinator::addVideoTrackWithSourceFormatDescription(const CMFormatDescriptionRef& description,
                                                                        const nlohmann::json& settings) {
    if (!description)
        return;
    Lock lock(statusLock_);
    // The first description wins and a later one is ignored. Refusing tracks once idle is left
    // means the background preparation sees a fixed set of tracks.
    if (status_ != kStatusIdle || videoTrackSourceFormatDescription_)
        return;
    videoTrackSourceFormatDescription_ = description;
    videoTrackSettings_ = settings;
}

void IDAssetWriterCoordinator::addAudioTrackWithSourceFormatDescription(const CMFormatDescriptionRef& description,
                                                                        const nlohmann::json& settings) {
    if (!description)
        return;
    Lock lock(statusLock_);
    if (status_ != kStatusIdle || audioTrackSourceFormatDescription_)
        return;
    audioTrackSourceFormatDescription_ = description;
    audioTrackSettings_ = settings;
}

// Accepted in any status, but prepareOnBackgroundQueue copies the value once; a change after that
// copy no longer reaches the file.
void IDAssetWriterCoordinator::setVideoTrackTransform(const CGAffineTransform& transform) {
    Lock lock(statusLock_);
    videoTrackTransform_ = transform;
}

CGAffineTransform IDAssetWriterCoordinator::videoTrackTransform() const {
    Lock lock(statusLock_);
    return videoTrackTransform_;
}

void IDAssetWriterCoordinator::setDelegate(std::weak_ptr<IDAssetWriterCoordinatorDelegate> delegate,
                                           dispatch_queue_t queue) {
    // An empty delegate may come with a null queue, which is how both are cleared.
    if (!delegate.expired() && !queue)
        return;
    Lock lock(statusLock_);
    delegate_ = std::move(delegate);
    if (queue != delegateCallbackQueue_)
        delegateCallbackQueue_ = std::move(queue);
}

std::int64_t IDAssetWriterCoordinator::status() const {
    Lock lock(statusLock_);
    return status_;
}

bool IDAssetWriterCoordinator::haveStartedSession() const {
    Lock lock(statusLock_);
    return haveStartedSession_;
}

// --- preparing ----------------------------------------------------------------------------------------------------

void IDAssetWriterCoordinator::prepareToRecord() {
    {
        // Check and change happen under one lock, so of two calls one starts the preparation and
        // the other returns.
        Lock lock(statusLock_);
        if (status_ != kStatusIdle)
            return;
        transitionToStatus(kStatusPreparingToRecord, std::nullopt);
    }
    auto self = shared_from_this();
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_LOW),
                   [self] { self->prepareOnBackgroundQueue(); });
}

void IDAssetWriterCoordinator::prepareOnBackgroundQueue() {
    auto made = AVAssetWriter::assetWriterWithURL(url_, AVFileTypeMPEG4);
    AVAssetWriterRef writer = made ? made.value() : nullptr;
    CMFormatDescriptionRef video, audio;
    nlohmann::json videoSettings, audioSettings;
    CGAffineTransform transform;
    {
        Lock lock(statusLock_);
        // Stored before the inputs are built, so that a finishRecording arriving during the slow
        // part below finds a writer to cancel.
        assetWriter_ = writer;
        if (status_ == kStatusFailed) { // a finish request failed the writer meanwhile
            assetWriter_.reset();
            return;
        }
        // Copies are taken so that the platform calls below run without the lock and do not hold
        // up appends or status readers.
        video = videoTrackSourceFormatDescription_;
        audio = audioTrackSourceFormatDescription_;
        videoSettings = videoTrackSettings_;
        audioSettings = audioTrackSettings_;
        transform = videoTrackTransform_;
    }
    std::optional<MediaError> error;
    AVAssetWriterInputRef videoInput, audioInput;
    if (!made) {
        error = made.error();
    } else {
        if (video) {
            auto input = setupAssetWriterVideoInput(writer, video, transform, videoSettings);
            if (input)
                videoInput = input.value();
            else
                error = input.error();
        }
        if (!error && audio) {
            auto input = setupAssetWriterAudioInput(writer, audio, audioSettings);
            if (input)
                audioInput = input.value();
            else
                error = input.error();
        }
        // Writing starts after both inputs are in, because the platform writer takes no new inputs
        // once it has started.
        if (!error && !writer->startWriting())
            error = writer->error().value_or(cannotSetupInputError());
    }
    Lock lock(statusLock_);
    // The inputs are stored under the same lock that sets the recording status, so an append that
    // sees status 2 also sees its input.
    videoInput_ = videoInput;
    audioInput_ = audioInput;
    if (error)
        transitionToStatus(kStatusFailed, error);
    else if (status_ != kStatusFailed)
        transitionToStatus(kStatusRecording, std::nullopt);
}

nlohmann::json
IDAssetWriterCoordinator::fallbackVideoSettingsForSourceFormatDescription(const CMFormatDescriptionRef& description) {
    const std::int32_t width = description ? description->width : 0, height = description ? description->height : 0;
    // 480 x 360 gives 172800 pixels, below 307200, so 4.05 bits each: 699840 bits a second. 1280 x
    // 720 gives 921600 pixels at 10.1: 9308160. Exactly 640 x 480 already takes the higher figure.
    // A null description yields sizes and a rate of 0.
    const std::int32_t pixels = width * height;
    const float bitsPerPixel = pixels < 640 * 480 ? 4.05f : 10.1f;
    const auto bitRate = static_cast<std::int64_t>(bitsPerPixel * static_cast<float>(pixels));
    return {{AVVideoCodecKey, AVVideoCodecH264},
            {AVVideoWidthKey, width},
            {AVVideoHeightKey, height},
            {AVVideoCompressionPropertiesKey,
             {{AVVideoAverageBitRateKey, bitRate},
              {AVVideoExpectedSourceFrameRateKey, 30},
              {AVVideoMaxKeyFrameIntervalKey, 30}}}};
}

Result<AVAssetWriterInputRef, MediaError>
IDAssetWriterCoordinator::setupAssetWriterVideoInput(const AVAssetWriterRef& writer,
                                                     const CMFormatDescriptionRef& description,
                                                     const CGAffineTransform& transform, const nlohmann::json& given) {
    // JSON null selects the fallback; an empty object is not null and is used as given.
    nlohmann::json settings = given.is_null() ? fallbackVideoSettingsForSourceFormatDescription(description) : given;
    // The writer is asked before the input is made and again before it is added, so a refusal
    // comes back as an error value and the caller fails the recording.
    if (!writer->canApplyOutputSettings(settings, AVMediaTypeVideo))
        return failure(cannotSetupInputError());
    auto input = AVAssetWriterInput::assetWriterInputWithMediaType(AVMediaTypeVideo, settings, description);
    // Tells the input that its source is live, so that it tunes its readiness for buffers that
    // cannot be made to wait.
    input->expectsMediaDataInRealTime = true;
    input->transform = transform;
    if (!writer->canAddInput(input))
        return failure(cannotSetupInputError());
    writer->addInput(input);
    return input;
}

Result<AVAssetWriterInputRef, MediaError> IDAssetWriterCoordinator::setupAssetWriterAudioInput(
    const AVAssetWriterRef& writer, const CMFormatDescriptionRef& description, const nlohmann::json& given) {
    // The fallback names the AAC format and nothing else, no sample rate or channel count.
    nlohmann::json settings = given.is_null() ? nlohmann::json{{AVFormatIDKey, kAudioFormatMPEG4AAC}} : given;
    if (!writer->canApplyOutputSettings(settings, AVMediaTypeAudio))
        return failure(cannotSetupInputError());
    auto input = AVAssetWriterInput::assetWriterInputWithMediaType(AVMediaTypeAudio, settings, description);
    input->expectsMediaDataInRealTime = true;
    if (!writer->canAddInput(input))
        return failure(cannotSetupInputError());
    writer->addInput(input);
    return input;
}

// --- appending ----------------------------------------------------------------------------------------------------

void IDAssetWriterCoordinator::appendVideoSampleBuffer(const CMSampleBufferRef& sampleBuffer) {
    appendSampleBuffer(sampleBuffer, AVMediaTypeVideo);
}

void IDAssetWriterCoordinator::appendAudioSampleBuffer(const CMSampleBufferRef& sampleBuffer) {
    appendSampleBuffer(sampleBuffer, AVMediaTypeAudio);
}

void IDAssetWriterCoordinator::appendSampleBuffer(const CMSampleBufferRef& buffer, const AVMediaTypeName& mediaType) {
    if (!buffer)
        return;
    {
        // Statuses below 2 drop the buffer here. Higher ones are queued, even 3 to 6, and judged
        // again on the writing queue, where the order against the finish is settled.
        Lock lock(statusLock_);
        if (status_ < kStatusRecording)
            return;
    }
    auto self = shared_from_this();
    // The buffer is held by reference until the writing queue has appended or dropped it.
    dispatch_async(writingQueue_, [self, buffer, mediaType] {
        AVAssetWriterRef writer;
        AVAssetWriterInputRef input;
        {
            // The status may have moved while the block waited. In status 3 the buffer still goes
            // into the file; from 4 on the writer is closing or gone.
            Lock lock(self->statusLock_);
            if (self->status_ >= kStatusFinishingRecordingPart2)
                return;
            writer = self->assetWriter_;
            input = mediaType == AVMediaTypeVideo ? self->videoInput_ : self->audioInput_;
            if (!writer)
                return;
            if (!self->haveStartedSession_) {
                if (mediaType != AVMediaTypeVideo)
                    return; // sound before the first picture: the file starts at its first picture
                // The first picture's own time becomes the start of the file. This has to happen
                // once and before the first append, hence the flag, read and set under the lock.
                writer->startSessionAtSourceTime(buffer->presentationTimeStamp);
                self->haveStartedSession_ = true;
            }
        }
        // The input is null when no such track was added, for example sound in a recording without
        // an audio track.
        if (!input || !input->isReadyForMoreMediaData() || writer->status() != AVAssetWriterStatus::writing)
            return; // not ready: dropped rather than waited for
        // A refused append fails the whole recording, and the move to status 6 also has the file
        // deleted.
        if (!input->appendSampleBuffer(buffer)) {
            Lock lock(self->statusLock_);
            self->transitionToStatus(kStatusFailed, writer->error().value_or(cannotSetupInputError()));
        }
    });
}

// --- finishing ----------------------------------------------------------------------------------------------------

void IDAssetWriterCoordinator::finishRecording() {
    {
        Lock lock(statusLock_);
        switch (status_) {
            case kStatusRecording:
                transitionToStatus(kStatusFinishingRecordingPart1, std::nullopt);
                break;
            case kStatusIdle:
            case kStatusPreparingToRecord:
                // While preparing there may be no writer yet. The failed status set below then
                // makes prepareOnBackgroundQueue drop the one it creates.
                if (assetWriter_)
                    assetWriter_->cancelWriting();
                transitionToStatus(kStatusFailed, finishAbnormalError());
                return;
            default:
                // Already finishing, finished or failed: a second request must not cost the file.
                return;
        }
    }
    auto self = shared_from_this();
    // Going through the writing queue lets earlier buffers in first: with three appends waiting,
    // those three run and then this block closes the file.
    dispatch_async(writingQueue_, [self] {
        AVAssetWriterRef writer;
        {
            Lock lock(self->statusLock_);
            // One of the appends ahead of this block may have failed the recording, in which case
            // there is nothing left to finish.
            if (self->status_ != kStatusFinishingRecordingPart1)
                return;
            self->transitionToStatus(kStatusFinishingRecordingPart2, std::nullopt);
            writer = self->assetWriter_;
        }
        if (!writer) {
            Lock lock(self->statusLock_);
            self->transitionToStatus(kStatusFailed, finishAbnormalError());
            return;
        }
        // The handler holds its own reference to the writer, so error and status stay readable
        // whatever happens to assetWriter_.
        writer->finishWritingWithCompletionHandler([self, writer] {
            Lock lock(self->statusLock_);
            if (auto error = writer->error(); error || writer->status() != AVAssetWriterStatus::completed)
                self->transitionToStatus(kStatusFailed, error.value_or(finishAbnormalError()));
            else
                self->transitionToStatus(kStatusFinished, std::nullopt);
        });
    });
}

void IDAssetWriterCoordinator::transitionToStatus(std::int64_t status, const std::optional<MediaError>& error) {
    QUILLORY_ASSERT_HELD(statusLock_);
    if (status == status_)
        return;
    // The first final state stands: if an append has failed the recording, a later "finished"
    // changes nothing and the delegate hears one outcome.
    if (status_ == kStatusFinished || status_ == kStatusFailed)
        return; // final states
    if (status == kStatusFinished || status == kStatusFailed) {
        auto self = shared_from_this();
        const bool failed = status == kStatusFailed;
        // Releasing on the writing queue puts the clean-up behind the blocks already waiting
        // there. The file is removed after the writer is let go, and just for a failure; a
        // finished file stays.
        dispatch_async(writingQueue_, [self, failed] {
            {
                Lock lock(self->statusLock_);
                self->assetWriter_.reset();
                self->videoInput_.reset();
                self->audioInput_.reset();
            }
            if (failed)
                std::remove(pathOf(self->url_).c_str());
        });
    }
    status_ = status;
    // Statuses 1, 3 and 4 pass without a notice.
    if (status != kStatusRecording && status != kStatusFinished && status != kStatusFailed)
        return;
    auto queue = delegateCallbackQueue_;
    if (delegate_.expired() || !queue)
        return;
    auto self = shared_from_this();
    // Held weakly until delivery, so a delegate released meanwhile is skipped. The clean-up runs
    // on another queue, so a delegate told of a failure cannot count on the file being gone
    // already.
    auto delegate = delegate_;
    MediaError e = error.value_or(MediaError{});
    dispatch_async(queue, [self, delegate, status, e] {
        auto d = delegate.lock();
        if (!d)
            return;
        if (status == kStatusRecording)
            d->writerCoordinatorDidFinishPreparing(*self);
        else if (status == kStatusFinished)
            d->writerCoordinatorDidFinishRecording(*self);
        else
            d->writerCoordinatorDidFailWithError(*self, e);
    });
}
