/*
 * Encodes timed pictures and sound into a movie file through one encoder object and keeps the
 * writer's life cycle around it. Inputs are added while the status is unknown; starting creates
 * the encoder with one track per input, and each appended buffer then goes from the input through
 * its weak link to the writer and on to that track. A session start has to be set before the first
 * buffer, because track times are counted from it. One mutex guards the shared state, and it is
 * held while encoding and finishing, so other calls wait for these. Finishing runs on a global
 * queue.
 */
#include "media/video/AVAssetWriter.h"

#include "foundation/Dispatch.h"
#include "media/video/AVMediaSettings.h"
#include "media/video/Mp4Writer.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// The value is read as a double and cut to an integer, so 640.0 gives 640 and 29.97 gives 29. The
// contains() test has to come first: operator[] on a const object must not be used with a missing
// key.
std::int64_t intAt(const nlohmann::json& j, const char* key, std::int64_t fallback) {
    if (j.is_object() && j.contains(key) && j[key].is_number())
        return static_cast<std::int64_t>(j[key].get<double>());
    return fallback;
}

double numberAt(const nlohmann::json& j, const char* key, double fallback) {
    if (j.is_object() && j.contains(key) && j[key].is_number())
        return j[key].get<double>();
    return fallback;
}

std::string textAt(const nlohmann::json& j, const char* key) {
    if (j.is_object() && j.contains(key) && j[key].is_string())
        return j[key].get<std::string>();
    return {};
}

// Null and absent keys pass, because startWriting() has a fallback for each of them.
bool videoSettingsUsable(const nlohmann::json& s) {
    if (s.is_null())
        return true;
    if (!s.is_object())
        return false;
    auto codec = textAt(s, AVVideoCodecKey);
    if (!codec.empty() && codec != AVVideoCodecH264)
        return false;
    auto w = intAt(s, AVVideoWidthKey, 0), h = intAt(s, AVVideoHeightKey, 0);
    // A size that is present but not a number reads as 0 and is refused here, while an absent one
    // is left to the format hint. The range runs from 2 to 8192 inclusive.
    if ((s.contains(AVVideoWidthKey) && (w < 2 || w > 8192)) || (s.contains(AVVideoHeightKey) && (h < 2 || h > 8192)))
        return false;
    return true;
}

bool audioSettingsUsable(const nlohmann::json& s) {
    if (s.is_null())
        return true;
    if (!s.is_object())
        return false;
    // A format that is present but not a number reads as 0, which differs from the AAC code and so
    // is refused.
    if (s.contains(AVFormatIDKey) && intAt(s, AVFormatIDKey, 0) != kAudioFormatMPEG4AAC)
        return false;
    // The defaults lie inside the accepted ranges, so settings that leave out the rate or the
    // channel count pass.
    auto rate = intAt(s, AVSampleRateKey, 44100), ch = intAt(s, AVNumberOfChannelsKey, 1);
    return rate >= 8000 && rate <= 96000 && ch >= 1 && ch <= 2;
}

} // namespace

struct AVAssetWriter::Impl {
    mutable std::mutex mutex;
    std::string path;
    AVAssetWriterStatus status = AVAssetWriterStatus::unknown;
    std::optional<MediaError> error;
    std::vector<AVAssetWriterInputRef> inputs;
    // Filled by startWriting() in the order of inputs, so an input's track_ indexes this vector as
    // well as inputs and finishedInputs.
    std::vector<int> tracks; // per input, the encoder's track
    std::vector<bool> finishedInputs;
    std::unique_ptr<ffmedia::Mp4Writer> out;
    bool sessionStarted = false;
    double sessionStart = 0;
    // Set from the finish request until the queued finish has run; appends are refused meanwhile
    // although the status is still writing.
    bool finishing = false;

    // Called with the mutex held. The first failure keeps its error, and a cancelled writer stays
    // cancelled.
    void fail(MediaError e) {
        if (status == AVAssetWriterStatus::failed || status == AVAssetWriterStatus::cancelled)
            return;
        status = AVAssetWriterStatus::failed;
        error = std::move(e);
    }
};

std::shared_ptr<AVAssetWriterInput>
AVAssetWriterInput::assetWriterInputWithMediaType(const AVMediaTypeName& mediaType, nlohmann::json outputSettings,
                                                  CMFormatDescriptionRef sourceFormatHint) {
    std::shared_ptr<AVAssetWriterInput> input(new AVAssetWriterInput);
    input->mediaType_ = mediaType;
    input->settings_ = std::move(outputSettings);
    input->hint_ = std::move(sourceFormatHint);
    return input;
}

// The writer owns its inputs, so the link back is weak to avoid a cycle. Locking it keeps the
// writer alive for the call; without a writer the answer is false.
bool AVAssetWriterInput::isReadyForMoreMediaData() const {
    auto w = writer_.lock();
    return w && w->ready(*this);
}

bool AVAssetWriterInput::appendSampleBuffer(const CMSampleBufferRef& buffer) {
    auto w = writer_.lock();
    return w && w->append(*this, buffer);
}

void AVAssetWriterInput::markAsFinished() {
    if (auto w = writer_.lock())
        w->finishInput(*this);
}

Result<std::shared_ptr<AVAssetWriter>, MediaError> AVAssetWriter::assetWriterWithURL(const std::string& url,
                                                                                     const AVFileType& fileType) {
    if (fileType != AVFileTypeMPEG4 && fileType != AVFileTypeQuickTimeMovie)
        return failure(makeMediaError(AVErrorOperationNotAllowed, "Cannot Save", "file type not written: " + fileType));
    auto where = ffmedia::locate(url);
    if (!where)
        return failure(where.error());
    if (where->remote)
        return failure(makeMediaError(AVErrorURLNotAllowed, "Cannot Save", "only local files are written"));
    // The folder must take the file now: a writer that cannot write fails at creation, not at the first frame.
    std::string folder = where->target.substr(0, where->target.rfind('/') + 1);
    // Creating an entry in a folder takes both write and search permission on it.
    if (folder.empty() || access(folder.c_str(), W_OK | X_OK) != 0)
        return failure(makeMediaError(AVErrorDiskFull, "Cannot Save", "the folder cannot take " + where->target));
    std::shared_ptr<AVAssetWriter> w(new AVAssetWriter);
    w->impl_ = std::make_unique<Impl>();
    w->impl_->path = where->target;
    return w;
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
AVAssetWriter::~AVAssetWriter() = default;

const std::string& AVAssetWriter::path() const {
    return impl_->path;
}

bool AVAssetWriter::canApplyOutputSettings(const nlohmann::json& settings, const AVMediaTypeName& mediaType) const {
    if (mediaType == AVMediaTypeVideo)
        return videoSettingsUsable(settings);
    if (mediaType == AVMediaTypeAudio)
        return audioSettingsUsable(settings);
    return false;
}

bool AVAssetWriter::canAddInput(const AVAssetWriterInputRef& input) const {
    std::lock_guard lock(impl_->mutex);
    // An input that belongs to a living writer, this one included, is refused; its single track_
    // can index only one writer's vectors.
    if (!input || impl_->status != AVAssetWriterStatus::unknown || !input->writer_.expired())
        return false;
    return canApplyOutputSettings(input->settings_, input->mediaType_);
}

void AVAssetWriter::addInput(const AVAssetWriterInputRef& input) {
    // Has to come before the lock, since canAddInput() takes the same mutex and std::mutex cannot
    // be locked twice by one thread.
    if (!canAddInput(input))
        return;
    std::lock_guard lock(impl_->mutex);
    input->writer_ = weak_from_this();
    // The index is the count before the push: the first input gets 0, the second 1.
    input->track_ = static_cast<int>(impl_->inputs.size());
    impl_->inputs.push_back(input);
    impl_->finishedInputs.push_back(false);
}

// Works only once, as both success and failure leave the unknown status. A failure after the
// encoder has been created drops it, deletes the file and keeps the error.
bool AVAssetWriter::startWriting() {
    std::lock_guard lock(impl_->mutex);
    auto& m = *impl_;
    if (m.status != AVAssetWriterStatus::unknown)
        return false;
    auto made = ffmedia::Mp4Writer::create(m.path, shouldOptimizeForNetworkUse);
    if (!made) {
        m.fail(made.error());
        return false;
    }
    m.out = std::move(made.value());
    for (const auto& input : m.inputs) {
        const auto& s = input->settings_;
        // A placeholder, since the result needs some state; both branches below replace it.
        Result<int, MediaError> track = failure(MediaError{});
        if (input->mediaType_ == AVMediaTypeVideo) {
            ffmedia::VideoEncodeSettings v;
            // The conditional yields a temporary object, which the const reference keeps alive to
            // the end of the block.
            const auto& props = s.is_object() && s.contains(AVVideoCompressionPropertiesKey)
                                    ? s[AVVideoCompressionPropertiesKey]
                                    : nlohmann::json::object();
            // The settings come first, then the source format hint; with neither, the size is 0
            // and it is left to addVideoTrack() to accept it or not.
            v.width = static_cast<int>(intAt(s, AVVideoWidthKey, input->hint_ ? input->hint_->width : 0));
            v.height = static_cast<int>(intAt(s, AVVideoHeightKey, input->hint_ ? input->hint_->height : 0));
            v.bitRate = intAt(props, AVVideoAverageBitRateKey, 0);
            v.frameRate = numberAt(props, AVVideoExpectedSourceFrameRateKey, 30);
            v.keyFrameInterval = static_cast<int>(intAt(props, AVVideoMaxKeyFrameIntervalKey, 30));
            // Matched by substring: "H264_High_AutoLevel" selects high, and a missing or
            // unrecognised value selects baseline.
            auto profile = textAt(props, AVVideoProfileLevelKey);
            v.profile = profile.find("High") != std::string::npos   ? "high"
                        : profile.find("Main") != std::string::npos ? "main"
                                                                    : "baseline";
            // Only the plain resize mode turns filling off; settings without a mode get it too.
            v.aspectFill = textAt(s, AVVideoScalingModeKey) != AVVideoScalingModeResize;
            v.realTime = input->expectsMediaDataInRealTime;
            // Four bits per pixel of one frame for each second: 1280 x 720 gives 3,686,400 bit/s.
            if (v.bitRate <= 0) // the encoder's own choice for the size
                v.bitRate = static_cast<std::int64_t>(v.width) * v.height * 4;
            track = m.out->addVideoTrack(v, input->transform);
        } else {
            ffmedia::AudioEncodeSettings a;
            a.sampleRate = static_cast<int>(intAt(s, AVSampleRateKey, input->hint_ ? input->hint_->sampleRate : 44100));
            a.channels = static_cast<int>(intAt(s, AVNumberOfChannelsKey, input->hint_ ? input->hint_->channels : 1));
            // The fallback grows with the channels: 64,000 bit/s for mono, 128,000 for stereo.
            a.bitRate = intAt(s, AVEncoderBitRateKey, 64000 * a.channels);
            track = m.out->addAudioTrack(a);
        }
        if (!track) {
            m.fail(track.error());
            m.out.reset();
            std::remove(m.path.c_str());
            return false;
        }
        m.tracks.push_back(track.value());
    }
    if (auto begun = m.out->begin(); !begun) {
        m.fail(begun.error());
        m.out.reset();
        std::remove(m.path.c_str());
        return false;
    }
    m.status = AVAssetWriterStatus::writing;
    return true;
}

void AVAssetWriter::startSessionAtSourceTime(CMTime time) {
    std::lock_guard lock(impl_->mutex);
    // The first start time holds; a later call must not move the origin of times already written.
    if (impl_->status != AVAssetWriterStatus::writing || impl_->sessionStarted)
        return;
    impl_->sessionStarted = true;
    impl_->sessionStart = CMTimeGetSeconds(time);
}

AVAssetWriterStatus AVAssetWriter::status() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->status;
}

std::optional<MediaError> AVAssetWriter::error() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->error;
}

// track_ is a valid index here, because addInput() sets it together with the link through which
// the input reaches this method.
bool AVAssetWriter::ready(const AVAssetWriterInput& input) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->status == AVAssetWriterStatus::writing && impl_->sessionStarted && !impl_->finishing &&
           !impl_->finishedInputs[input.track_];
}

bool AVAssetWriter::append(AVAssetWriterInput& input, const CMSampleBufferRef& buffer) {
    std::lock_guard lock(impl_->mutex);
    auto& m = *impl_;
    // The status is tested first because tracks is complete only once writing has begun. These
    // refusals return false without failing the writer, unlike the mismatches below.
    if (m.status != AVAssetWriterStatus::writing || m.finishing || !buffer || m.finishedInputs[input.track_])
        return false;
    if (!m.sessionStarted) {
        m.fail(makeMediaError(AVErrorOperationNotAllowed, "Cannot Record", "a buffer before the session started"));
        return false;
    }
    // Track time counts from the session start: a buffer stamped 12.5 s in a session started at
    // 12.0 s is written at 0.5 s.
    double at = CMTimeGetSeconds(buffer->presentationTimeStamp) - m.sessionStart;
    int track = m.tracks[input.track_];
    Result<void, MediaError> written;
    if (input.mediaType_ == AVMediaTypeVideo) {
        if (!buffer->imageBuffer) {
            m.fail(makeMediaError(AVErrorOperationNotAllowed, "Cannot Record", "a sound buffer on a picture track"));
            return false;
        }
        written = m.out->writePicture(track, static_cast<const AVFrame*>(buffer->imageBuffer->avFrame()), at);
    } else {
        const auto& f = buffer->formatDescription;
        // A sound buffer must carry an audio format and no picture, because its rate and channel
        // count are taken from that format.
        if (buffer->imageBuffer || !f || f->mediaType != AVMediaTypeAudio) {
            m.fail(makeMediaError(AVErrorOperationNotAllowed, "Cannot Record", "a picture on a sound track"));
            return false;
        }
        written =
            m.out->writeSound(track, buffer->samples.data(), buffer->numSamples(), f->sampleRate, f->channels, at);
    }
    if (!written) {
        m.fail(written.error());
        return false;
    }
    return true;
}

// Only marks the input, so that later buffers are refused; the encoder is flushed when the whole
// writer finishes.
void AVAssetWriter::finishInput(AVAssetWriterInput& input) {
    std::lock_guard lock(impl_->mutex);
    impl_->finishedInputs[input.track_] = true;
}

void AVAssetWriter::finishWritingWithCompletionHandler(std::function<void()> handler) {
    auto self = shared_from_this();
    {
        std::lock_guard lock(impl_->mutex);
        // A second request, or one in another status, changes nothing, but its handler is still
        // called from the queue.
        if (impl_->status != AVAssetWriterStatus::writing || impl_->finishing) {
            if (handler)
                dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), std::move(handler));
            return;
        }
        // Set before the work is queued, so no buffer slips in between this call and the finish.
        impl_->finishing = true;
    }
    // The block holds the writer strongly, so the caller may drop its reference while the finish
    // is waiting or running.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [self, handler = std::move(handler)] {
        {
            std::lock_guard lock(self->impl_->mutex);
            auto& m = *self->impl_;
            // A cancel can take the lock before this block does; the encoder is then already gone
            // and only the handler is left to run.
            if (m.status == AVAssetWriterStatus::writing) {
                auto done = m.out->finish();
                m.out.reset();
                if (done)
                    m.status = AVAssetWriterStatus::completed;
                else
                    m.fail(done.error());
            }
            m.finishing = false;
        }
        // Called after the lock is released, so the handler may call status() or error(), which
        // take the same mutex.
        if (handler)
            handler();
    });
}

// Waits for the lock, so an append or finish in progress ends first. A completed file is kept.
void AVAssetWriter::cancelWriting() {
    std::lock_guard lock(impl_->mutex);
    auto& m = *impl_;
    if (m.status == AVAssetWriterStatus::completed || m.status == AVAssetWriterStatus::cancelled)
        return;
    // A writer that failed during an append still has its encoder, so its partial file is deleted
    // too. One that never started has made no file, and whatever lies at the path stays.
    bool started = m.out != nullptr || m.status == AVAssetWriterStatus::writing;
    m.out.reset();
    m.status = AVAssetWriterStatus::cancelled;
    if (started)
        std::remove(m.path.c_str());
}
