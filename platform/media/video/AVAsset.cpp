/*
 * Reads a movie's stream headers into immutable track descriptions, and decodes single pictures
 * from it on request. The asset closes its demuxer once the tracks are filled in, so the image
 * generator opens the movie again by URL for each picture. An open failure is stored in the asset,
 * and the generator hands that same error on before it tries to decode.
 */
#include "media/video/AVAsset.h"

#include "media/video/FFmpegMedia.h"

#include <cmath>
#include <sys/stat.h>

namespace {

constexpr std::int32_t kAssetTimescale = 600;

AVAssetTrackRef readTrack(const ffmedia::Demuxer& d, int index) {
    const AVStream* st = d.format()->streams[index];
    auto t = std::make_shared<AVAssetTrack>();
    // A stream without a positive id gets its index plus one, so a track's ID is not 0: stream 0
    // with id 0 becomes track 1.
    t->trackID = st->id > 0 ? st->id : index + 1;
    double seconds = d.durationOf(index);
    t->timeRange = CMTimeRange{kCMTimeZero, CMTimeMakeWithSeconds(seconds, kAssetTimescale)};
    t->estimatedDataRate = static_cast<double>(st->codecpar->bit_rate);
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
        t->mediaType = AVMediaTypeVideo;
        t->naturalSize = CGSizeMake(st->codecpar->width, st->codecpar->height);
        t->preferredTransform = d.transformOf(index);
        // The average rate is preferred and the stream's base rate stands in when it is unknown.
        // The denominator test keeps av_q2d from dividing by zero.
        AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        t->nominalFrameRate = rate.den > 0 ? av_q2d(rate) : 0;
    } else {
        t->mediaType = AVMediaTypeAudio;
        t->sampleRate = st->codecpar->sample_rate;
        t->channelCount = st->codecpar->ch_layout.nb_channels;
    }
    return t;
}

} // namespace

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(const std::string& url) {
    std::shared_ptr<AVURLAsset> asset(new AVURLAsset);
    asset->url_ = url;
    auto opened = ffmedia::Demuxer::open(url);
    if (!opened) {
        asset->error_ = opened.error();
        return asset;
    }
    auto& d = *opened.value();
    if (auto where = ffmedia::locate(url); where && !where->remote) {
        struct stat st {};
        if (stat(where->target.c_str(), &st) == 0)
            asset->fileSize_ = static_cast<std::int64_t>(st.st_size);
    }
    // -1 means no picture track has been met, so a picture track of length 0 still counts as one.
    // The first one kept decides the length.
    double longest = 0, picture = -1;
    for (unsigned i = 0; i < d.format()->nb_streams; ++i) {
        auto type = d.format()->streams[i]->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO)
            continue;
        // A further video stream without a width is left out of the tracks; the first video stream
        // is kept whatever its width.
        if (type == AVMEDIA_TYPE_VIDEO && d.firstStream(AVMEDIA_TYPE_VIDEO) != static_cast<int>(i) &&
            d.format()->streams[i]->codecpar->width <= 0)
            continue;
        auto track = readTrack(d, static_cast<int>(i));
        double seconds = CMTimeGetSeconds(track->timeRange.duration);
        longest = std::max(longest, seconds);
        if (track->mediaType == AVMediaTypeVideo && picture < 0)
            picture = seconds;
        asset->tracks_.push_back(std::move(track));
    }
    // With a picture of 10 s and sound of 10.4 s the duration is 10 s, stored as 6000/600. Without
    // a picture the longest sound track counts.
    asset->duration_ = CMTimeMakeWithSeconds(picture >= 0 ? picture : longest, kAssetTimescale);
    return asset;
}

std::vector<AVAssetTrackRef> AVURLAsset::tracksWithMediaType(const AVMediaTypeName& type) const {
    std::vector<AVAssetTrackRef> out;
    for (const auto& t : tracks_)
        if (t->mediaType == type)
            out.push_back(t);
    return out;
}

// Only the matrix's turn and scale matter here, not its offset. For a quarter turn (a 0, b 1, c
// -1, d 0) a 1920 by 1080 picture gives |-1080| by |1920|, so 1080 by 1920; the absolute values
// drop the signs a turn or mirror brings.
CGSize AVAssetTrackDisplaySize(const AVAssetTrack& track) {
    const auto& t = track.preferredTransform;
    double w = track.naturalSize.width, h = track.naturalSize.height;
    return CGSizeMake(std::fabs(t.a * w + t.c * h), std::fabs(t.b * w + t.d * h));
}

std::shared_ptr<AVAssetImageGenerator> AVAssetImageGenerator::assetImageGeneratorWithAsset(AVURLAssetRef asset) {
    if (!asset)
        return nullptr;
    return std::shared_ptr<AVAssetImageGenerator>(new AVAssetImageGenerator(std::move(asset)));
}

Result<UIImagePtr, MediaError> AVAssetImageGenerator::copyCGImageAtTime(CMTime requestedTime, CMTime* actualTime) {
    if (!asset_->isReadable())
        return failure(*asset_->error());
    auto opened = ffmedia::Demuxer::open(asset_->URL());
    if (!opened)
        return failure(opened.error());
    auto& d = *opened.value();
    int stream = d.firstStream(AVMEDIA_TYPE_VIDEO);
    if (stream < 0)
        return failure(makeMediaError(AVErrorNoDataCaptured, "Cannot Open", "the movie has no picture"));
    auto decoder = ffmedia::StreamDecoder::open(d, stream);
    if (!decoder)
        return failure(decoder.error());
    auto& dec = *decoder.value();
    double want = std::max(0.0, CMTimeGetSeconds(requestedTime));
    // One zero tolerance on either side is enough to ask for the exact frame.
    bool exact = CMTimeCompare(requestedTimeToleranceBefore, kCMTimeZero) == 0 ||
                 CMTimeCompare(requestedTimeToleranceAfter, kCMTimeZero) == 0;
    // A decoder just opened already stands at the start, so time 0 needs no seek.
    if (want > 0)
        dec.seek(want);
    ffmedia::FramePtr frame(av_frame_alloc()), kept(av_frame_alloc());
    bool haveKept = false;
    double keptTime = 0;
    while (dec.next(frame.get())) {
        double t = dec.seconds(frame->best_effort_timestamp);
        // The first decoded frame is kept whatever its time, so a request before it still gets a
        // picture. With frames at 0, 0.5 and 1.0 and a wanted time of 0.7, the frame at 1.0 ends
        // the loop and 0.5 stays kept. The small margin absorbs rounding in the time conversion.
        if (haveKept && t > want + 1e-6)
            break;
        // The older picture's buffers must be released first, since the move overwrites the
        // references without freeing them.
        av_frame_unref(kept.get());
        av_frame_move_ref(kept.get(), frame.get());
        haveKept = true;
        keptTime = t;
        if (!exact) // the key frame at or before the time is close enough
            break;
    }
    if (!haveKept)
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "no picture decodes"));
    CGAffineTransform transform = d.transformOf(stream);
    int mw = static_cast<int>(maximumSize.width), mh = static_cast<int>(maximumSize.height);
    auto image = ffmedia::imageFromFrame(kept.get(), appliesPreferredTrackTransform ? &transform : nullptr, mw, mh);
    if (!image)
        return failure(makeMediaError(AVErrorFileFailedToParse, "Cannot Decode", "picture not converted"));
    if (actualTime)
        *actualTime = CMTimeMakeWithSeconds(keptTime, kAssetTimescale);
    return image;
}
