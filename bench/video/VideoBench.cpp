// The video layer's speed goals: the writer on a camera's 150 pictures and 10 s of sound (against the same pictures
// and sound through libavcodec and the muxer directly), a picture grab at 0 s of a 720 x 1280 clip, a player from
// opening to its first picture, and the camera page's size-bounded re-export of a 10 s clip (against real time).
#include "foundation/DispatchSemaphore.h"
#include "foundation/RunLoop.h"
#include "media/video/AVAsset.h"
#include "media/video/AVAssetExportSession.h"
#include "media/video/AVAssetWriter.h"
#include "media/video/AVMediaSettings.h"
#include "media/video/AVPlayer.h"
#include "video-fixtures/VideoFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

const std::string kFixtures = QUILLORY_VIDEO_FIXTURE_DIR;
// 150 pictures at 15/s make 10 s, the same length as the sound. The output sides are even, as
// 4:2:0 chroma needs, and both divide by 16.
constexpr int kFrames = 150, kOutW = 1632, kOutH = 752, kRate = 44100;
// Comes to 3,654,000 bits per second; both encoders get this same figure, so that their work stays
// comparable.
constexpr std::int64_t kBitRate = 375 * 812 * 2 * 6;

// The process id keeps two runs at the same time from writing over each other's files, and the
// name does the same for the benchmarks within one run.
std::string scratch(const std::string& name) {
    return std::filesystem::temp_directory_path().string() + "/quillory-bench-" + std::to_string(getpid()) + "-" + name;
}

// The camera's pictures (1280 x 720 at 15/s) and 10 s of microphone sound in 0.1 s buffers.
struct CameraFeed {
    std::vector<CVPixelBufferRef> pictures;
    std::vector<std::vector<std::int16_t>> sound;
    CameraFeed() {
        VideoClipSpec spec;
        spec.seconds = 10;
        for (int i = 0; i < kFrames; ++i)
            pictures.push_back(VideoFixtures::picture(spec, i));
        for (int c = 0; c < 100; ++c) {
            // 44100 / 10 = 4410 samples a buffer, so 100 buffers hold 441,000 samples. The sine's
            // phase counts from the start of the whole sound (c * 4410 + i), which keeps the tone
            // continuous from one buffer to the next.
            std::vector<std::int16_t> chunk(kRate / 10);
            for (std::size_t i = 0; i < chunk.size(); ++i)
                chunk[i] = static_cast<std::int16_t>(3000 * std::sin(2 * M_PI * 440 * (c * 4410 + i) / kRate));
            sound.push_back(std::move(chunk));
        }
    }
};

// Built on the first call and kept for the rest of the run. Both writer benchmarks call it ahead
// of their timed loops, so making the pictures and sound is not counted, and both encode the same
// input.
const CameraFeed& feed() {
    static CameraFeed f;
    return f;
}

void BM_WriterCameraPicturesAndSound(benchmark::State& state) {
    const auto& f = feed();
    const auto path = scratch("writer.mp4");
    for (auto _ : state) {
        std::remove(path.c_str());
        auto writer = AVAssetWriter::assetWriterWithURL(path, AVFileTypeMPEG4).value();
        auto video = AVAssetWriterInput::assetWriterInputWithMediaType(
            AVMediaTypeVideo,
            {{AVVideoCodecKey, AVVideoCodecH264},
             {AVVideoScalingModeKey, AVVideoScalingModeResizeAspectFill},
             {AVVideoWidthKey, kOutW},
             {AVVideoHeightKey, kOutH},
             {AVVideoCompressionPropertiesKey,
              {{AVVideoAverageBitRateKey, kBitRate},
               {AVVideoExpectedSourceFrameRateKey, 15},
               {AVVideoMaxKeyFrameIntervalKey, 30},
               {AVVideoProfileLevelKey, AVVideoProfileLevelH264BaselineAutoLevel}}}},
            CMVideoFormatDescriptionCreate(1280, 720));
        video->expectsMediaDataInRealTime = true;
        auto audio = AVAssetWriterInput::assetWriterInputWithMediaType(
            AVMediaTypeAudio,
            {{AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVSampleRateKey, kRate}, {AVNumberOfChannelsKey, 1}},
            CMAudioFormatDescriptionCreate(kRate, 1));
        audio->expectsMediaDataInRealTime = true;
        writer->addInput(video);
        writer->addInput(audio);
        // The inputs are added before writing starts, and the session is opened before the first
        // append. It opens at zero because the first picture and the first sound buffer both carry
        // time 0.
        writer->startWriting();
        writer->startSessionAtSourceTime(kCMTimeZero);
        std::size_t s = 0;
        // Picture i is stamped i * 40 / 600 s, which is i / 15. After each picture come the sound
        // buffers that start no later than it: picture 0 brings buffer 0, picture 1 (0.067 s)
        // none, picture 2 (0.133 s) buffer 1. The two tracks so advance together, as they would
        // from a camera.
        for (int i = 0; i < kFrames; ++i) {
            video->appendSampleBuffer(CMSampleBufferCreateForImage(f.pictures[i], CMTimeMake(i * 40, 600)));
            while (s < f.sound.size() && s * 0.1 <= i / 15.0)
                audio->appendSampleBuffer(
                    CMSampleBufferCreateForAudio(f.sound[s], kRate, 1, CMTimeMake(s * 4410, kRate))),
                    ++s;
        }
        // Sends sound that outlasts the pictures. With the present numbers nothing is left: the
        // last picture, at 9.933 s, has already let in buffer 99, which starts at 9.9 s.
        for (; s < f.sound.size(); ++s)
            audio->appendSampleBuffer(CMSampleBufferCreateForAudio(f.sound[s], kRate, 1, CMTimeMake(s * 4410, kRate)));
        // Finishing reports through a handler, so the semaphore holds the iteration open until
        // then and the time to complete the file is part of the measurement. The status is read
        // after the wait because it is not final earlier.
        DispatchSemaphore done(0);
        writer->finishWritingWithCompletionHandler([&done] { done.signal(); });
        done.wait(120);
        if (writer->status() != AVAssetWriterStatus::completed)
            state.SkipWithError("writer failed");
    }
    // A rate counter is divided by the elapsed time, so this is all pictures of all iterations per
    // second: 2 iterations in 3 s would show 100.
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
// Wall time is used because encoding may run on other threads, whose work the main thread's CPU
// time would miss.
BENCHMARK(BM_WriterCameraPicturesAndSound)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The baseline: the same crop and scale, the same encoder options, AAC and the MPEG-4 muxer, called directly.
void BM_BaselineLibavcodecDirectly(benchmark::State& state) {
    const auto& f = feed();
    const auto path = scratch("direct.mp4");
    for (auto _ : state) {
        AVFormatContext* oc = nullptr;
        avformat_alloc_output_context2(&oc, nullptr, "mp4", path.c_str());
        if (avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
            state.SkipWithError("no file");
        const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
        AVCodecContext* v = avcodec_alloc_context3(h264);
        v->width = kOutW;
        v->height = kOutH;
        v->pix_fmt = AV_PIX_FMT_YUV420P;
        // Ticks of 1/600 s let the pictures carry the same i * 40 stamps as in the writer
        // benchmark.
        v->time_base = {1, 600};
        v->framerate = {15, 1};
        v->gop_size = 30;
        v->max_b_frames = 0;
        v->bit_rate = kBitRate;
        v->thread_count = 0;
        // MP4 keeps the codec's parameter sets in the file's header and not in the stream. The
        // flag has to be set before avcodec_open2, which then puts them in the context's
        // extradata.
        v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* opts = nullptr;
        av_dict_set(&opts, "preset", "veryfast", 0);
        av_dict_set(&opts, "tune", "zerolatency", 0);
        av_dict_set(&opts, "profile", "baseline", 0);
        avcodec_open2(v, h264, &opts);
        // avcodec_open2 leaves the options it did not use in the dictionary, which the caller
        // still has to free.
        av_dict_free(&opts);
        AVStream* vs = avformat_new_stream(oc, nullptr);
        // Copied after the encoder is opened, since the extradata does not exist before that.
        avcodec_parameters_from_context(vs->codecpar, v);
        vs->time_base = v->time_base;
        const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
        AVCodecContext* a = avcodec_alloc_context3(aac);
        a->sample_rate = kRate;
        av_channel_layout_default(&a->ch_layout, 1);
        a->sample_fmt = AV_SAMPLE_FMT_FLTP;
        a->bit_rate = 64000;
        // One tick per sample, so a sound frame's pts is simply the number of samples sent before
        // it.
        a->time_base = {1, kRate};
        a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        avcodec_open2(a, aac, nullptr);
        AVStream* as = avformat_new_stream(oc, nullptr);
        avcodec_parameters_from_context(as->codecpar, a);
        as->time_base = a->time_base;
        if (avformat_write_header(oc, nullptr) < 0)
            state.SkipWithError("no header");
        AVPacket* pkt = av_packet_alloc();
        // Writes out whatever packets the encoder has ready. The loop ends both when the encoder
        // wants more input and when it is fully flushed. Stamps are rescaled because
        // avformat_write_header may replace the time base asked for on a stream.
        // av_interleaved_write_frame takes over the packet's data and leaves pkt blank, so one
        // packet serves both streams.
        auto drain = [&](AVCodecContext* c, AVStream* st) {
            while (avcodec_receive_packet(c, pkt) == 0) {
                pkt->stream_index = st->index;
                av_packet_rescale_ts(pkt, c->time_base, st->time_base);
                av_interleaved_write_frame(oc, pkt);
            }
        };
        // Crop 1280 x 720 to the output's shape, then scale, as the writer does.
        const int cropH = static_cast<int>(std::lround(1280.0 * kOutH / kOutW)) & ~1, cropY = ((720 - cropH) / 2) & ~1;
        // The scaler is told of the cropped height alone; the crop itself is made by moving the
        // plane pointers for each picture.
        SwsContext* sws = sws_getContext(1280, cropH, AV_PIX_FMT_YUV420P, kOutW, kOutH, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
        AVFrame* out = av_frame_alloc();
        out->format = AV_PIX_FMT_YUV420P;
        out->width = kOutW;
        out->height = kOutH;
        av_frame_get_buffer(out, 0);
        AVFrame* sf = av_frame_alloc();
        std::int64_t apts = 0;
        std::size_t s = 0;
        std::vector<float> pcm;
        // Cuts the gathered samples into the 1024-sample frames AAC works in. Without flush a
        // remainder stays in pcm for the next buffer: the first 4410 samples give 4 frames and
        // leave 314. With flush the rest goes out as a short frame, here 680 samples after 430
        // full ones, and no sound may follow it.
        auto encodeSound = [&](bool flush) {
            while (pcm.size() >= 1024 || (flush && !pcm.empty())) {
                int n = static_cast<int>(std::min<std::size_t>(1024, pcm.size()));
                // The encoder may still hold the previous buffer, so the frame lets go of it and
                // gets a new one each time. This also clears the fields, which must be set again
                // before av_frame_get_buffer can size the buffer.
                av_frame_unref(sf);
                sf->nb_samples = n;
                sf->format = AV_SAMPLE_FMT_FLTP;
                sf->sample_rate = kRate;
                av_channel_layout_default(&sf->ch_layout, 1);
                av_frame_get_buffer(sf, 0);
                std::copy(pcm.begin(), pcm.begin() + n, reinterpret_cast<float*>(sf->data[0]));
                pcm.erase(pcm.begin(), pcm.begin() + n);
                sf->pts = apts;
                apts += n;
                avcodec_send_frame(a, sf);
                drain(a, as);
            }
        };
        // Dividing by 32768 maps 16-bit samples to the range from -1 up to just below 1; the
        // tone's peak of 3000 becomes about 0.092.
        auto addSound = [&](std::size_t chunk) {
            for (auto v16 : f.sound[chunk])
                pcm.push_back(v16 / 32768.0f);
            encodeSound(false);
        };
        for (int i = 0; i < kFrames; ++i) {
            const AVFrame* src = static_cast<const AVFrame*>(f.pictures[i]->avFrame());
            // Skips 64 rows of luma and 32 of each chroma plane. Offsets go by linesize and not by
            // width, since rows may be padded.
            const std::uint8_t* planes[3] = {src->data[0] + cropY * src->linesize[0],
                                             src->data[1] + (cropY / 2) * src->linesize[1],
                                             src->data[2] + (cropY / 2) * src->linesize[2]};
            // The encoder may keep a reference to the last picture sent; without this call,
            // scaling the next one could overwrite it.
            av_frame_make_writable(out);
            sws_scale(sws, planes, src->linesize, 0, cropH, out->data, out->linesize);
            out->pts = i * 40;
            avcodec_send_frame(v, out);
            drain(v, vs);
            while (s < f.sound.size() && s * 0.1 <= i / 15.0)
                addSound(s++);
        }
        for (; s < f.sound.size(); ++s)
            addSound(s);
        // The leftover samples must go in before the null frame below, after which the encoder
        // takes no more input.
        encodeSound(true);
        // A null frame tells an encoder that its input has ended. Both are flushed and drained
        // before the trailer, because the MP4 index written there has to cover every packet.
        avcodec_send_frame(v, nullptr);
        drain(v, vs);
        avcodec_send_frame(a, nullptr);
        drain(a, as);
        av_write_trailer(oc);
        // avformat_free_context does not close a file opened with avio_open, so that is done
        // first, while oc still exists. Freeing oc also frees its streams.
        avio_closep(&oc->pb);
        avformat_free_context(oc);
        av_frame_free(&out);
        av_frame_free(&sf);
        av_packet_free(&pkt);
        sws_freeContext(sws);
        avcodec_free_context(&v);
        avcodec_free_context(&a);
    }
    state.counters["frames/s"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
BENCHMARK(BM_BaselineLibavcodecDirectly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

void BM_GrabPictureAtZeroOf720x1280(benchmark::State& state) {
    auto asset = AVURLAsset::URLAssetWithURL(kFixtures + "/portrait_720x1280.mp4");
    for (auto _ : state) {
        // A new generator for each iteration, while the asset is opened once outside the timing.
        // Zero tolerance on both sides asks for the picture at exactly the requested time and not
        // a near one.
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
        generator->appliesPreferredTrackTransform = true;
        generator->requestedTimeToleranceBefore = kCMTimeZero;
        generator->requestedTimeToleranceAfter = kCMTimeZero;
        auto image = generator->copyCGImageAtTime(kCMTimeZero);
        if (!image || image.value()->size().width != 720)
            state.SkipWithError("no picture");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GrabPictureAtZeroOf720x1280)->Unit(benchmark::kMillisecond);

void BM_PlayerOpenToFirstPicture(benchmark::State& state) {
    const auto url = kFixtures + "/portrait_720x1280.mp4";
    for (auto _ : state) {
        auto player = AVPlayer::playerWithURL(url);
        auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
        // Turns the main run loop until the layer reports a picture or the limit runs out; the
        // check after it tells the two apart.
        RunLoop::main().runUntil([&] { return layer->isReadyForDisplay(); }, 10);
        if (!layer->isReadyForDisplay())
            state.SkipWithError("no first picture");
    }
}
BENCHMARK(BM_PlayerOpenToFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SizeBoundedReexportOfTenSeconds(benchmark::State& state) {
    const auto source = kFixtures + "/portrait_720x1280.mp4";
    auto asset = AVURLAsset::URLAssetWithURL(source);
    const auto out = scratch("export.mp4");
    for (auto _ : state) {
        std::remove(out.c_str());
        auto session = AVAssetExportSession::exportSessionWithAsset(asset, AVAssetExportPresetMediumQuality);
        session->outputURL = out;
        session->shouldOptimizeForNetworkUse = true;
        // The source's own size is the limit, so the export is asked not to grow beyond the file
        // it came from.
        session->fileLengthLimit = asset->fileSize();
        DispatchSemaphore done(0);
        session->exportAsynchronouslyWithCompletionHandler([&done] { done.signal(); });
        done.wait(300);
        if (session->status() != AVAssetExportSessionStatus::completed)
            state.SkipWithError("export failed");
    }
    // Seconds of clip exported per second of wall time: three exports of a 10 s clip in 6 s would
    // show 5.
    state.counters["x real time"] =
        benchmark::Counter(CMTimeGetSeconds(asset->duration()) * state.iterations(), benchmark::Counter::kIsRate);
    std::remove(out.c_str());
}
// The count is fixed at three instead of being chosen by the library, which keeps the length of
// this slow case predictable.
BENCHMARK(BM_SizeBoundedReexportOfTenSeconds)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
