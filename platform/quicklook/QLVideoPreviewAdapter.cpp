// A video's first frame through FFmpeg.
#include "quicklook/QLVideoPreviewAdapter.h"

#include "foundation/Dispatch.h"
#include "foundation/WeakSelf.h"
#include "uikit/CGContext.h"
#include "uikit/UIColor.h"
#include "uikit/UIFont.h"
#include "uikit/UIGraphics.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleCloser {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

constexpr int kMaxSide = 8192;
constexpr int kMaxPackets = 2000; // a stream that yields no picture in this many packets is given up

UIImagePtr frameToImage(const AVFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0 || frame.width > kMaxSide || frame.height > kMaxSide)
        return nullptr;
    std::unique_ptr<SwsContext, ScaleCloser> scale(
        sws_getContext(frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height,
                       AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scale)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    uint8_t* dst[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
    int dstStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
    sws_scale(scale.get(), frame.data, frame.linesize, 0, frame.height, dst, dstStride);
    cairo_surface_mark_dirty(surface);
    CGImageRef bitmap = CGImage::createFromSurface(surface);
    cairo_surface_destroy(surface);
    return bitmap ? UIImage::imageWithCGImage(bitmap) : nullptr;
}

std::string durationText(double seconds) {
    long total = std::lround(std::max(0.0, seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", total / 60, total % 60);
    return text;
}

// A white play mark in a dark disc.
UIImagePtr playMarkImage() {
    const double d = 64;
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(d, d), false, 0);
    auto* ctx = UIGraphicsGetCurrentContext();
    if (ctx) {
        ctx->setFillColor(UIColor::colorWithWhite(0, 0.45));
        ctx->fillEllipseInRect(CGRectMake(0, 0, d, d));
        ctx->setFillColor(UIColor::whiteColor());
        ctx->moveToPoint(d * 0.4, d * 0.3);
        ctx->addLineToPoint(d * 0.72, d * 0.5);
        ctx->addLineToPoint(d * 0.4, d * 0.7);
        ctx->closePath();
        ctx->fillPath();
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

} // namespace

std::optional<QLVideoFirstFrame> QLVideoPreviewAdapter::readFirstFrame(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0)
        return std::nullopt;
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return std::nullopt;
    std::unique_ptr<AVCodecContext, CodecCloser> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0 ||
        avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return std::nullopt;
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!packet || !frame)
        return std::nullopt;
    QLVideoFirstFrame result;
    if (format->duration > 0)
        result.duration = double(format->duration) / AV_TIME_BASE;
    bool flushing = false;
    for (int n = 0; n < kMaxPackets; ++n) {
        if (!flushing) {
            int read = av_read_frame(format.get(), packet.get());
            if (read < 0) {
                flushing = true;
                avcodec_send_packet(decoder.get(), nullptr);
            } else {
                if (packet->stream_index == stream)
                    avcodec_send_packet(decoder.get(), packet.get());
                av_packet_unref(packet.get());
            }
        }
        int got = avcodec_receive_frame(decoder.get(), frame.get());
        if (got == 0) {
            result.image = frameToImage(*frame);
            if (!result.image)
                return std::nullopt;
            return result;
        }
        if (flushing && got != AVERROR(EAGAIN))
            break;
    }
    return std::nullopt;
}

QLVideoPreviewAdapter::QLVideoPreviewAdapter(CGRect frame) : UIView(frame) {
    setBackgroundColor(UIColor::blackColor());
    frameView_ = std::make_shared<UIImageView>(bounds());
    frameView_->setContentMode(UIViewContentMode::scaleAspectFit);
    addSubview(frameView_);
    playMark_ = std::make_shared<UIImageView>(CGRectMake(0, 0, 64, 64));
    playMark_->setImage(playMarkImage());
    playMark_->setHidden(true);
    addSubview(playMark_);
    durationLabel_ = std::make_shared<UILabel>(CGRectZero);
    durationLabel_->setTextColor(UIColor::whiteColor());
    durationLabel_->setFont(UIFont::systemFontOfSize(14));
    durationLabel_->setTextAlignment(NSTextAlignment::center);
    addSubview(durationLabel_);
}

void QLVideoPreviewAdapter::layoutSubviews() {
    UIView::layoutSubviews();
    CGRect b = bounds();
    frameView_->setFrame(b);
    playMark_->setFrame(CGRectMake((b.size.width - 64) / 2, (b.size.height - 64) / 2, 64, 64));
    durationLabel_->setFrame(CGRectMake(0, (b.size.height + 64) / 2 + 8, b.size.width, 20));
}

void QLVideoPreviewAdapter::loadFile(const std::string& path) {
    if (started_)
        return;
    started_ = true;
    auto weak = weakSelf(this);
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, path] {
        auto frame = readFirstFrame(path);
        dispatch_async(dispatch_get_main_queue(), [weak, frame] {
            if (auto self = weak.lock())
                self->show(frame);
        });
    });
}

void QLVideoPreviewAdapter::show(const std::optional<QLVideoFirstFrame>& frame) {
    loaded_ = true;
    if (!frame) {
        failed_ = true;
        durationLabel_->setText("视频无法打开");
        return;
    }
    frameView_->setImage(frame->image);
    playMark_->setHidden(false);
    durationLabel_->setText(durationText(frame->duration));
    setNeedsLayout();
}
