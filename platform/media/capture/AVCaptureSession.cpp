/*
 * Plays a video file as if it were the camera, reads the microphone beside it and hands both to
 * outputs and preview layers. Starting, stopping and committing flip or read a flag under the
 * session's lock, then post the real work to the main thread, where a source with a repeating
 * timer is built or dropped. Each timer tick pulls the pictures that are due, remembers the latest
 * one, passes it to the video and metadata outputs and draws it into the previews. The source and
 * the preview list have no lock, so they belong to the main thread; inputs, outputs and the latest
 * picture are guarded by the session's lock.
 */
#include "media/capture/AVCaptureSession.h"

#include "media/capture/AVCaptureMetadataOutput.h"

#include "foundation/Clock.h"
#include "foundation/Contract.h"
#include "foundation/Log.h"
#include "foundation/NSTimer.h"
#include "foundation/RunLoop.h"
#include "media/audio/AudioDevices.h"
#include "media/video/FFmpegMedia.h"
#include "uikit/drawing/UIImage.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>

namespace {

// The microphone is opened with these values, and tick() divides by them to turn a sample count
// into seconds, so they must match what the stream really delivers.
constexpr int kMicrophoneRate = 44100;
constexpr int kMicrophoneChannels = 1;
constexpr std::int32_t kClockTimescale = 1000000000;

// False for null and for inputs that are not device inputs, because the cast then gives null.
bool isCamera(const std::shared_ptr<AVCaptureInput>& input) {
    auto d = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
    return d && d->device()->hasMediaType(AVMediaTypeVideo);
}

bool isMicrophone(const std::shared_ptr<AVCaptureInput>& input) {
    auto d = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
    return d && d->device()->hasMediaType(AVMediaTypeAudio);
}

} // namespace

// --- connections and outputs --------------------------------------------------------------------------------------

CGAffineTransform AVCaptureConnection::pictureTransform() const {
    // The camera's pictures are landscape right; the others are quarter and half turns of it.
    CGAffineTransform t = CGAffineTransformIdentity;
    // Each matrix only turns about the origin, with no translation. Portrait sends (1,0) to (0,1)
    // and (0,1) to (-1,0), a quarter turn clockwise with y pointing down, so the result lies
    // partly at negative coordinates.
    switch (videoOrientation) {
        case AVCaptureVideoOrientation::portrait:
            t = CGAffineTransformMake(0, 1, -1, 0, 0, 0);
            break;
        case AVCaptureVideoOrientation::portraitUpsideDown:
            t = CGAffineTransformMake(0, -1, 1, 0, 0, 0);
            break;
        case AVCaptureVideoOrientation::landscapeLeft:
            t = CGAffineTransformMake(-1, 0, 0, -1, 0, 0);
            break;
        case AVCaptureVideoOrientation::landscapeRight:
            break;
    }
    // The mirror comes after the turn, so it swaps left and right of the picture as it is shown.
    // Applied before a portrait turn it would swap top and bottom instead.
    if (videoMirrored)
        t = CGAffineTransformConcat(t, CGAffineTransformMakeScale(-1, 1));
    return t;
}

AVCaptureConnectionRef AVCaptureOutput::connectionWithMediaType(const AVMediaTypeName& mediaType) const {
    std::lock_guard lock(mutex_);
    if (mediaType == AVMediaTypeVideo)
        return video_;
    if (mediaType == AVMediaTypeAudio)
        return audio_;
    return nullptr;
}

void AVCaptureOutput::attach(std::weak_ptr<AVCaptureSession> session) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
}

// Null once the session is gone, since only a weak reference is held; canAddOutput() then accepts
// the output for another session.
std::shared_ptr<AVCaptureSession> AVCaptureOutput::session() const {
    std::lock_guard lock(mutex_);
    return session_.lock();
}

// An existing connection is kept while its medium stays, so orientation and mirroring set on it
// survive unrelated changes. Removing the only camera drops the connection, and adding another
// makes a new one, so those settings have to be applied again after a camera swap.
void AVCaptureOutput::refreshConnections(bool hasVideo, bool hasAudio) {
    std::lock_guard lock(mutex_);
    bool video = hasVideo && acceptsMediaType(AVMediaTypeVideo);
    bool audio = hasAudio && acceptsMediaType(AVMediaTypeAudio);
    if (video && !video_)
        video_.reset(new AVCaptureConnection(AVMediaTypeVideo));
    if (!video)
        video_.reset();
    if (audio && !audio_)
        audio_.reset(new AVCaptureConnection(AVMediaTypeAudio));
    if (!audio)
        audio_.reset();
}

namespace {

// The delivery of both data outputs: `buffer` goes to the delegate on its queue with the output's connection of
// `type`, the output kept alive until it has run; nothing happens without a connection, a queue or a live delegate.
// The delegate and the queue are read under `lock`, which guards them.
template <class Output, class Delegate>
void deliverSample(Output& output, const AVMediaTypeName& type, std::mutex& lock,
                   const std::weak_ptr<Delegate>& delegateSlot, const dispatch_queue_t& queueSlot,
                   const CMSampleBufferRef& buffer) {
    // Looked up before the delegate's lock is taken: the lookup locks the output's own mutex, and
    // this way the two are not nested.
    auto connection = output.connectionWithMediaType(type);
    std::weak_ptr<Delegate> delegate;
    dispatch_queue_t queue;
    {
        // Both are copied under one lock, so a simultaneous setSampleBufferDelegate() cannot pair
        // the old delegate with the new queue.
        std::lock_guard guard(lock);
        delegate = delegateSlot;
        queue = queueSlot;
    }
    // The expiry test here only saves a useless task. The delegate can still die while the task
    // waits, so the task locks it again before the call.
    if (!connection || !queue || delegate.expired())
        return;
    // shared_from_this() needs an output that is already owned by a shared_ptr, which is why
    // outputs are made through create().
    auto self = std::static_pointer_cast<Output>(output.shared_from_this());
    dispatch_async(queue, [self, delegate, buffer, connection] {
        if (auto d = delegate.lock())
            d->captureOutputDidOutputSampleBuffer(*self, buffer, *connection);
    });
}

} // namespace

std::shared_ptr<AVCaptureVideoDataOutput> AVCaptureVideoDataOutput::create() {
    return std::shared_ptr<AVCaptureVideoDataOutput>(new AVCaptureVideoDataOutput);
}

// A null queue or an empty delegate stops further deliveries. Tasks queued earlier keep the
// delegate they were made with and still reach it if it is alive.
void AVCaptureVideoDataOutput::setSampleBufferDelegate(
    std::weak_ptr<AVCaptureVideoDataOutputSampleBufferDelegate> delegate, dispatch_queue_t queue) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

void AVCaptureVideoDataOutput::deliver(const CMSampleBufferRef& buffer) {
    deliverSample(*this, AVMediaTypeVideo, delegateMutex_, delegate_, queue_, buffer);
}

std::shared_ptr<AVCaptureAudioDataOutput> AVCaptureAudioDataOutput::create() {
    return std::shared_ptr<AVCaptureAudioDataOutput>(new AVCaptureAudioDataOutput);
}

void AVCaptureAudioDataOutput::setSampleBufferDelegate(
    std::weak_ptr<AVCaptureAudioDataOutputSampleBufferDelegate> delegate, dispatch_queue_t queue) {
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

void AVCaptureAudioDataOutput::deliver(const CMSampleBufferRef& buffer) {
    deliverSample(*this, AVMediaTypeAudio, delegateMutex_, delegate_, queue_, buffer);
}

// The file type makes no difference. Rate and channel count are those the microphone is opened
// with, so a writer using these settings gets sound in the form it is captured in.
nlohmann::json
AVCaptureAudioDataOutput::recommendedAudioSettingsForAssetWriterWithOutputFileType(const AVFileType&) const {
    return {{"AVFormatIDKey", 1633772320},
            {"AVSampleRateKey", kMicrophoneRate},
            {"AVNumberOfChannelsKey", kMicrophoneChannels},
            {"AVEncoderBitRateKey", 64000}};
}

std::shared_ptr<AVCaptureStillImageOutput> AVCaptureStillImageOutput::create() {
    return std::shared_ptr<AVCaptureStillImageOutput>(new AVCaptureStillImageOutput);
}

// The picture and its turn are fixed at the moment of the call; only the slow turning and JPEG
// encoding happen on the output's queue. The handler runs once, on that queue, for failures as
// well, so it is not called from within this method.
void AVCaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection(const AVCaptureConnectionRef& connection,
                                                                              Handler handler) {
    if (!handler)
        return;
    auto s = session();
    // The session keeps its latest picture after it stops, so the running test is what prevents an
    // old picture from being taken as a new photo.
    CMSampleBufferRef picture = s && s->isRunning() && connection ? s->latestPicture() : nullptr;
    CGAffineTransform turn = connection ? connection->pictureTransform() : CGAffineTransformIdentity;
    dispatch_async(queue_, [picture, turn, handler = std::move(handler)] {
        if (!picture || !picture->imageBuffer) {
            handler(nullptr, makeMediaError(AVErrorNoDataCaptured, "Cannot Take Photo", "the camera shows nothing"));
            return;
        }
        auto image = ffmedia::imageFromPixelBuffer(*picture->imageBuffer, &turn);
        // A picture that could not be converted becomes an empty JPEG, so both kinds of failure
        // leave through the one check below.
        auto jpeg = image ? UIImageJPEGRepresentation(image, 0.9) : std::vector<std::uint8_t>{};
        if (jpeg.empty()) {
            handler(nullptr, makeMediaError(AVErrorUnknown, "Cannot Take Photo", "the picture was not encoded"));
            return;
        }
        auto still = std::make_shared<CMSampleBuffer>();
        still->presentationTimeStamp = picture->presentationTimeStamp;
        // The size is read from the turned image, not from the camera's buffer, because a quarter
        // turn swaps width and height.
        still->formatDescription = CMVideoFormatDescriptionCreate(static_cast<int>(image->size().width),
                                                                  static_cast<int>(image->size().height));
        still->dataBuffer = std::move(jpeg);
        handler(still, std::nullopt);
    });
}

// Gives a copy of the encoded bytes; a null buffer gives an empty vector.
std::vector<std::uint8_t>
AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(const CMSampleBufferRef& buffer) {
    return buffer ? buffer->dataBuffer : std::vector<std::uint8_t>{};
}

// --- the session's source: the camera's file and the microphone ------------------------------------------------

struct AVCaptureSession::Source {
    AVCaptureDeviceRef camera;
    std::unique_ptr<ffmedia::Demuxer> demuxer;
    // Opened on the demuxer and declared after it, so it is destroyed first. Keep this order.
    std::unique_ptr<ffmedia::StreamDecoder> decoder;
    ffmedia::FramePtr frame{av_frame_alloc()};
    // Seconds between pictures and also the timer's period. The default serves a session without a
    // camera, whose microphone is then read 15 times a second.
    double interval = 1.0 / 15;
    // Due time of the next picture on the monotonic clock; it also becomes that picture's
    // timestamp.
    double nextPictureAt = 0;
    // Built for one crop size, zoomW by zoomH, and kept while the zoom stays the same.
    SwsContext* zoomScaler = nullptr;
    int zoomW = 0, zoomH = 0;
    std::unique_ptr<AudioInputStream> microphone;
    std::vector<std::int16_t> sound;
    std::shared_ptr<NSTimer> timer;

    // Invalidating the timer takes it off the run loop; otherwise a replaced source's timer would
    // go on calling tick() beside the new one. Freeing a null scaler does nothing.
    ~Source() {
        if (timer)
            timer->invalidate();
        sws_freeContext(zoomScaler);
    }

    // On failure the decoder stays null, and tick() then skips pictures while sound still works.
    // The device is recorded first, so a later startOnMain() with the same inputs sees the same
    // camera and does not open the file again.
    bool openCamera(const AVCaptureDeviceRef& device) {
        camera = device;
        auto d = ffmedia::Demuxer::open(device->file());
        if (!d)
            return false;
        demuxer = std::move(d.value());
        int stream = demuxer->firstStream(AVMEDIA_TYPE_VIDEO);
        auto dec = ffmedia::StreamDecoder::open(*demuxer, stream);
        if (!dec)
            return false;
        decoder = std::move(dec.value());
        double fps = device->activeFormat().frameRate;
        // 30 pictures a second give 0.033 s. A rate of 1 or less, including an unset 0, falls back
        // to 1/15 s, which also avoids a division by zero.
        interval = fps > 1 ? 1.0 / fps : 1.0 / 15;
        return true;
    }

    // The camera's next picture, from the start of its file again after the end.
    CVPixelBufferRef nextPicture() {
        if (!decoder)
            return nullptr;
        // A failed read is taken as the end of the file: rewind and try once more. A second
        // failure returns null, so a file without a decodable picture cannot loop here for good.
        if (!decoder->next(frame.get())) {
            decoder->seek(0);
            if (!decoder->next(frame.get()))
                return nullptr;
        }
        // The crop in zoomed() relies on this layout: three planes, with both chroma planes at
        // half width and half height.
        if (frame->format != AV_PIX_FMT_YUV420P)
            return nullptr;
        double zoom = camera->videoZoomFactor();
        // The small margin lets a factor that is 1 apart from rounding skip the scaler.
        if (zoom <= 1.001)
            return CVPixelBuffer::wrapAVFrame(frame.get());
        return zoomed(zoom);
    }

    // Digital zoom: cuts the centre out of the frame and scales it back to full size, so the
    // buffer size does not depend on the zoom. For 1280x720 at 1.5 the crop is 852x480 starting at
    // (214,120).
    CVPixelBufferRef zoomed(double zoom) {
        // Sizes and offsets are all rounded down to even numbers, because one chroma sample covers
        // two luma pixels each way; an odd offset would shift colour against brightness.
        const int w = frame->width & ~1, h = frame->height & ~1;
        // At least 2 pixels remain at any large zoom, which is one whole chroma sample.
        int cw = std::max(2, static_cast<int>(w / zoom) & ~1), ch = std::max(2, static_cast<int>(h / zoom) & ~1);
        int cx = ((w - cw) / 2) & ~1, cy = ((h - ch) / 2) & ~1;
        if (!zoomScaler || zoomW != cw || zoomH != ch) {
            sws_freeContext(zoomScaler);
            zoomScaler = sws_getContext(cw, ch, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                        nullptr, nullptr);
            zoomW = cw;
            zoomH = ch;
        }
        auto out = CVPixelBuffer::create(w, h);
        // Without a scaler or a target buffer the unzoomed picture is better than none. A missing
        // scaler is tried again with the next picture.
        if (!zoomScaler || !out)
            return CVPixelBuffer::wrapAVFrame(frame.get());
        // The crop is made by moving the plane pointers and leaving the strides alone. An offset
        // of (214,120) in luma is (107,60) in the chroma planes.
        const std::uint8_t* src[3] = {frame->data[0] + cy * frame->linesize[0] + cx,
                                      frame->data[1] + (cy / 2) * frame->linesize[1] + cx / 2,
                                      frame->data[2] + (cy / 2) * frame->linesize[2] + cx / 2};
        std::uint8_t* dst[3] = {out->planeData(0), out->planeData(1), out->planeData(2)};
        int dstStride[3] = {out->bytesPerRow(0), out->bytesPerRow(1), out->bytesPerRow(2)};
        sws_scale(zoomScaler, src, frame->linesize, 0, ch, dst, dstStride);
        return out;
    }
};

// --- session ------------------------------------------------------------------------------------------------------

std::shared_ptr<AVCaptureSession> AVCaptureSession::create() {
    return std::shared_ptr<AVCaptureSession>(new AVCaptureSession);
}

AVCaptureSession::~AVCaptureSession() {
    // The source's timer was made on the main thread and holds the session weakly; dropping it here is safe.
}

bool AVCaptureSession::canSetSessionPreset(const AVCaptureSessionPreset& preset) const {
    return preset == AVCaptureSessionPresetHigh || preset == AVCaptureSessionPresetMedium ||
           preset == AVCaptureSessionPresetLow || preset == AVCaptureSessionPresetPhoto ||
           preset == AVCaptureSessionPreset1280x720;
}

AVCaptureSessionPreset AVCaptureSession::sessionPreset() const {
    std::lock_guard lock(mutex_);
    return preset_;
}

// An unsupported preset is ignored and the old one stays.
void AVCaptureSession::setSessionPreset(const AVCaptureSessionPreset& preset) {
    if (!canSetSessionPreset(preset))
        return;
    std::lock_guard lock(mutex_);
    preset_ = preset;
}

// One camera and one microphone at most: to swap cameras, remove the old input before adding the
// new one.
bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureInput>& input) const {
    std::lock_guard lock(mutex_);
    if (!input || std::find(inputs_.begin(), inputs_.end(), input) != inputs_.end())
        return false;
    if (isCamera(input) && cameraLocked())
        return false;
    if (isMicrophone(input) && microphoneLocked())
        return false;
    return true;
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureInput>& input) {
    // canAddInput() takes the session's lock itself, so it has to run before the lock is taken
    // here.
    if (!canAddInput(input))
        return;
    std::lock_guard lock(mutex_);
    inputs_.push_back(input);
    refreshConnectionsLocked();
    ++runGeneration_; // a running session picks up the new camera
}

// Removing an input that was not added changes no input; connections are dropped only when their
// medium has no input left.
void AVCaptureSession::removeInput(const std::shared_ptr<AVCaptureInput>& input) {
    std::lock_guard lock(mutex_);
    std::erase(inputs_, input);
    refreshConnectionsLocked();
    ++runGeneration_;
}

std::vector<std::shared_ptr<AVCaptureInput>> AVCaptureSession::inputs() const {
    std::lock_guard lock(mutex_);
    return inputs_;
}

// An output that belongs to a live session, this one or another, is refused. The output's lock is
// taken here while the session's is held, as in refreshConnectionsLocked(), so code holding an
// output's lock must not call into the session.
bool AVCaptureSession::canAddOutput(const AVCaptureOutputRef& output) const {
    std::lock_guard lock(mutex_);
    return output && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end() && !output->session();
}

void AVCaptureSession::addOutput(const AVCaptureOutputRef& output) {
    if (!canAddOutput(output))
        return;
    std::lock_guard lock(mutex_);
    outputs_.push_back(output);
    // The session owns its outputs, so they refer back to it weakly; a strong reference would keep
    // both alive for ever.
    output->attach(weak_from_this());
    // Gives the new output connections for the inputs that are already there.
    refreshConnectionsLocked();
}

std::vector<AVCaptureOutputRef> AVCaptureSession::outputs() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

// Nothing is batched: each change between begin and commit takes effect on the lists and
// connections at once.
void AVCaptureSession::beginConfiguration() {}

// Makes a running session take up changed inputs: the posted startOnMain() compares them with the
// current source and rebuilds it if they differ. A stopped session needs nothing, since starting
// reads the inputs anyway.
void AVCaptureSession::commitConfiguration() {
    bool running;
    {
        std::lock_guard lock(mutex_);
        running = running_;
    }
    if (running) {
        std::weak_ptr<AVCaptureSession> weak = weak_from_this();
        RunLoop::main().post([weak] {
            if (auto self = weak.lock())
                self->startOnMain();
        });
    }
}

// The caller holds the session's lock.
void AVCaptureSession::refreshConnectionsLocked() {
    bool video = cameraLocked() != nullptr, audio = microphoneLocked() != nullptr;
    for (const auto& o : outputs_)
        o->refreshConnections(video, audio);
}

// The first camera among the inputs, or null; the caller holds the lock. The static cast is sound
// because isCamera() has already tested the type.
AVCaptureDeviceInputRef AVCaptureSession::cameraLocked() const {
    for (const auto& i : inputs_)
        if (isCamera(i))
            return std::static_pointer_cast<AVCaptureDeviceInput>(i);
    return nullptr;
}

AVCaptureDeviceInputRef AVCaptureSession::microphoneLocked() const {
    for (const auto& i : inputs_)
        if (isMicrophone(i))
            return std::static_pointer_cast<AVCaptureDeviceInput>(i);
    return nullptr;
}

// isRunning() is true from here on, but the source is built later on the main thread, so
// latestPicture() may still be null for a while. A second call does nothing.
void AVCaptureSession::startRunning() {
    {
        std::lock_guard lock(mutex_);
        if (running_)
            return;
        running_ = true;
    }
    std::weak_ptr<AVCaptureSession> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->startOnMain();
    });
}

void AVCaptureSession::stopRunning() {
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        running_ = false;
    }
    std::weak_ptr<AVCaptureSession> weak = weak_from_this();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->stopOnMain();
    });
}

bool AVCaptureSession::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void AVCaptureSession::startOnMain() {
    QUILLORY_ASSERT_MAIN_THREAD();
    AVCaptureDeviceInputRef camera, microphone;
    {
        std::lock_guard lock(mutex_);
        // stopRunning() may have been called between the post and this moment.
        if (!running_)
            return;
        camera = cameraLocked();
        microphone = microphoneLocked();
    }
    // A source for the inputs as they are now (a swapped camera gets a fresh one).
    bool sameCamera = source_ && camera && source_->camera == camera->device();
    // Nothing to do if the camera is the same and the microphone is present or absent as before.
    // Adding a microphone to a running camera does rebuild, and the camera's file then starts from
    // its beginning. A microphone that failed to open counts as absent, so the next commit tries
    // it again.
    if (sameCamera && (microphone != nullptr) == (source_->microphone != nullptr))
        return;
    // The old source goes first, so its timer is stopped and its microphone released before the
    // device is opened again.
    source_.reset();
    auto source = std::make_unique<Source>();
    if (camera && !source->openCamera(camera->device()))
        LOG_WARN("capture: the camera's file {} does not decode", camera->device()->file());
    if (microphone) {
        auto opened = AudioDevices::openInput(kMicrophoneRate, kMicrophoneChannels);
        if (opened)
            source->microphone = std::move(opened.value());
        else
            LOG_WARN("capture: no microphone ({})", opened.error().localizedDescription);
    }
    source->nextPictureAt = Clock::monotonicNow();
    std::weak_ptr<AVCaptureSession> weak = weak_from_this();
    // The session owns the source and the source owns the timer, so a strong capture here would
    // form a cycle and the session would never be freed.
    source->timer = NSTimer::timerWithTimeInterval(source->interval, true, [weak](NSTimer&) {
        if (auto self = weak.lock())
            self->tick();
    });
    // The common modes keep pictures coming while the run loop is tracking a touch, for example
    // during scrolling.
    RunLoop::main().addTimer(source->timer, NSRunLoopCommonModes);
    source_ = std::move(source);
}

void AVCaptureSession::stopOnMain() {
    QUILLORY_ASSERT_MAIN_THREAD();
    bool running;
    {
        std::lock_guard lock(mutex_);
        running = running_;
    }
    // The flag is read again because a start may have followed the stop. For start, stop, start in
    // quick succession the first task builds the source, this one leaves it alone and the last
    // finds it unchanged.
    if (!running)
        source_.reset();
}

void AVCaptureSession::tick() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!source_)
        return;
    std::vector<AVCaptureOutputRef> outputs;
    {
        std::lock_guard lock(mutex_);
        if (!running_)
            return;
        // Works on a copy, so the session's lock is not held while outputs are called, and outputs
        // added meanwhile join at the next tick.
        outputs = outputs_;
    }
    auto& s = *source_;
    const double now = Clock::monotonicNow();
    if (s.decoder) {
        // After a long pause (a stopped clock moved far), start from now instead of catching up.
        if (now - s.nextPictureAt > 4 * s.interval)
            s.nextPictureAt = now;
        // A late tick delivers every picture that is due. At 15 a second, with the next due at
        // 10.000 and now 10.140, those of 10.000, 10.067 and 10.133 go out and the next is due at
        // 10.200. A delay of more than four intervals, about 0.27 s, gives a single picture
        // stamped now. The tiny allowance absorbs rounding from the repeated additions.
        while (s.nextPictureAt <= now + 1e-9) {
            auto picture = s.nextPicture();
            // The due time is not advanced, so the next tick tries again.
            if (!picture)
                break;
            // Stamped with the due time rather than the time of the tick, so timestamps stay
            // evenly spaced when the timer is not.
            auto buffer = CMSampleBufferCreateForImage(picture, CMTimeMakeWithSeconds(s.nextPictureAt, kClockTimescale),
                                                       CMTimeMakeWithSeconds(s.interval, kClockTimescale));
            s.nextPictureAt += s.interval;
            {
                // Stored before delivery, so a delegate that asks for a still photo gets this
                // picture or a later one.
                std::lock_guard lock(mutex_);
                latest_ = buffer;
                latestPosition_ = s.camera->position();
                ++delivered_;
            }
            for (const auto& o : outputs)
                if (auto v = std::dynamic_pointer_cast<AVCaptureVideoDataOutput>(o))
                    v->deliver(buffer);
                else if (auto m = std::dynamic_pointer_cast<AVCaptureMetadataOutput>(o))
                    m->deliver(buffer);
            // Drawn directly on the main thread. The loop walks the live list, so show() must not
            // add or remove previews.
            for (auto* layer : previews_)
                layer->show(buffer, s.camera->position());
        }
    }
    if (s.microphone) {
        // Emptied so that the last tick's sound cannot go out twice; the vector keeps its memory
        // for reuse.
        s.sound.clear();
        s.microphone->read(s.sound);
        if (!s.sound.empty()) {
            // The stamp belongs to the first sample, so the length of the sound is taken off the
            // current time: 2940 samples at 44100 Hz mono began 0.067 s ago.
            double seconds = double(s.sound.size()) / (kMicrophoneRate * kMicrophoneChannels);
            auto buffer = CMSampleBufferCreateForAudio(s.sound, kMicrophoneRate, kMicrophoneChannels,
                                                       CMTimeMakeWithSeconds(now - seconds, kClockTimescale));
            for (const auto& o : outputs)
                if (auto a = std::dynamic_pointer_cast<AVCaptureAudioDataOutput>(o))
                    a->deliver(buffer);
        }
    }
}

// Null before the first picture; the last one stays available after the session stops.
CMSampleBufferRef AVCaptureSession::latestPicture() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

AVCaptureDevicePosition AVCaptureSession::latestPicturePosition() const {
    std::lock_guard lock(mutex_);
    return latestPosition_;
}

std::uint64_t AVCaptureSession::picturesDelivered() const {
    std::lock_guard lock(mutex_);
    return delivered_;
}

// Holds a plain pointer without owning the layer, which takes itself off the list in its
// destructor. The list has no lock, so layers must be made and released on the main thread. Adding
// a layer twice has no effect.
void AVCaptureSession::addPreview(AVCaptureVideoPreviewLayer* layer) {
    if (std::find(previews_.begin(), previews_.end(), layer) == previews_.end())
        previews_.push_back(layer);
}

void AVCaptureSession::removePreview(AVCaptureVideoPreviewLayer* layer) {
    std::erase(previews_, layer);
}

// --- preview ------------------------------------------------------------------------------------------------------

std::shared_ptr<AVCaptureVideoPreviewLayer> AVCaptureVideoPreviewLayer::layerWithSession(AVCaptureSessionRef session) {
    QUILLORY_ASSERT_MAIN_THREAD();
    auto layer = std::make_shared<AVCaptureVideoPreviewLayer>();
    layer->setContentsGravity(kCAGravityResizeAspect);
    if (session) {
        layer->session_ = session;
        session->addPreview(layer.get());
        // Shows the last picture at once, so the layer is not blank until the next tick, or for as
        // long as the session is stopped.
        if (auto latest = session->latestPicture())
            layer->show(latest, session->latestPicturePosition());
    }
    return layer;
}

AVCaptureVideoPreviewLayer::~AVCaptureVideoPreviewLayer() {
    if (auto s = session_.lock())
        s->removePreview(this);
}

void AVCaptureVideoPreviewLayer::show(const CMSampleBufferRef& picture, AVCaptureDevicePosition position) {
    if (!picture || !picture->imageBuffer)
        return;
    position_ = position;
    // The same quarter turn as a connection's portrait setting, but fixed: the connections'
    // orientation does not affect the preview. The front camera is flipped after the turn so that
    // it behaves like a mirror.
    CGAffineTransform portrait = CGAffineTransformMake(0, 1, -1, 0, 0, 0);
    if (position == AVCaptureDevicePosition::front)
        portrait = CGAffineTransformConcat(portrait, CGAffineTransformMakeScale(-1, 1));
    // The preview is for the screen: at most twice the layer's size in points.
    CGRect b = bounds();
    // A layer of 375x667 points gives a limit of 1334 for both width and height.
    int limit = static_cast<int>(std::max(b.size.width, b.size.height) * 2);
    auto image = ffmedia::imageFromPixelBuffer(*picture->imageBuffer, &portrait, limit, limit);
    if (!image)
        return;
    if (pictureSize_.width <= 0)
        LOG_INFO("camera preview: first picture, {}x{}", image->size().width, image->size().height);
    // Kept for captureDevicePointOfInterestForPoint(), where only the ratio of the sides matters,
    // so the reduced size serves as well as the full one.
    pictureSize_ = image->size();
    setContents(image);
}

// Undoes the layer's scaling, the mirror and the quarter turn. Take a 300x400 layer showing a
// 720x1280 picture fitted: it covers 225x400, so the point (75,100) is u 0.167, v 0.25, which
// gives (0.25, 0.833) for the back camera and (0.25, 0.167) for the front. The result is in the
// coordinates that rectOfInterest uses.
CGPoint AVCaptureVideoPreviewLayer::captureDevicePointOfInterestForPoint(CGPoint point) const {
    CGRect b = bounds();
    CGSize s = pictureSize_;
    if (s.width <= 0 || s.height <= 0) // no picture yet: the layer itself stands for the picture
        s = b.size;
    // A layer without a size would divide by zero below; the centre of the picture is the neutral
    // answer.
    if (b.size.width <= 0 || b.size.height <= 0 || s.width <= 0 || s.height <= 0)
        return CGPointMake(0.5, 0.5);
    double sx = b.size.width / s.width, sy = b.size.height / s.height;
    // Aspect fill takes the larger scale and crops; any other gravity is treated as aspect fit.
    double scale = videoGravity() == kCAGravityResizeAspectFill ? std::max(sx, sy) : std::min(sx, sy);
    double w = s.width * scale, h = s.height * scale;
    double u = (point.x - (b.size.width - w) / 2) / w;
    double v = (point.y - (b.size.height - h) / 2) / h;
    // The shown picture is the camera's turned a quarter clockwise (and mirrored for the front camera).
    if (position_ == AVCaptureDevicePosition::front)
        u = 1 - u;
    // A point in the bars beside a fitted picture, or outside the layer, is moved to the nearest
    // edge of the picture.
    double x = std::clamp(v, 0.0, 1.0), y = std::clamp(1 - u, 0.0, 1.0);
    return CGPointMake(x, y);
}

// Null for a buffer without a picture. Without a connection the image keeps the camera's own
// landscape orientation.
UIImagePtr CMSampleBufferCopyImage(const CMSampleBufferRef& buffer, const AVCaptureConnection* connection, int maxWidth,
                                   int maxHeight) {
    auto picture = CMSampleBufferGetImageBuffer(buffer);
    if (!picture)
        return nullptr;
    const CGAffineTransform turn = connection ? connection->pictureTransform() : CGAffineTransformIdentity;
    return ffmedia::imageFromPixelBuffer(*picture, &turn, maxWidth, maxHeight);
}
