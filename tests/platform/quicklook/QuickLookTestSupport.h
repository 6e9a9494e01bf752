// Files the preview tests read, made on the spot: PDFs drawn with Cairo, a short MPEG-4 video encoded with FFmpeg,
// and text in the character sets the preview reads.
#pragma once

#include "foundation/NSFileManager.h"
#include "foundation/TextEncoding.h"

#include <cairo-pdf.h>
#include <cairo.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <string>
#include <vector>

namespace quicklooktest {

// A PDF of `pages` A4 pages, each with a dark band at the top and its number.
inline std::string pdf(int pages) {
    // Filled by the callback, which gets its address as the closure, so it has to outlive the
    // surface.
    std::string out;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &out, 595, 842);
    cairo_t* cr = cairo_create(surface);
    for (int p = 0; p < pages; ++p) {
        // Red 0.1 becomes about 26 of 255 when drawn, which is why the page test can ask for a red
        // byte under 0x40 inside the band.
        cairo_set_source_rgb(cr, 0.1, 0.2, 0.6);
        cairo_rectangle(cr, 0, 0, 595, 120);
        cairo_fill(cr);
        cairo_set_font_size(cr, 30);
        cairo_move_to(cr, 40, 200);
        cairo_show_text(cr, ("Page " + std::to_string(p + 1)).c_str());
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes the end of the PDF through the callback, so it must come before `out` is
    // returned.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return out;
}

inline std::string gb18030(const std::string& utf8) {
    auto bytes = TextEncoding::fromUtf8(utf8, "GB18030");
    return std::string(bytes.begin(), bytes.end());
}

// A 32 x 24 MPEG-4 video of `frames` grey frames at 10 frames a second, written to `path`; false on failure.
inline bool writeVideo(const std::string& path, int frames = 5) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str()) < 0 || !format)
        return false;
    // Without an MPEG-4 encoder both pointers below stay null and `ok` is false, and control still
    // runs down to the shared cleanup.
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = codec ? avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    bool ok = stream && encoder;
    if (ok) {
        encoder->width = 32;
        encoder->height = 24;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick is a tenth of a second, so `pts = i` places frame i at i/10 s and 10 frames
        // last one second.
        encoder->time_base = AVRational{1, 10};
        encoder->framerate = AVRational{10, 1};
        // Has to be set before the encoder opens: MP4 keeps the codec's setup data in the file
        // header, not in the packets.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
             avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
        stream->time_base = encoder->time_base;
    }
    ok =
        ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Takes packets until the encoder wants more input or has ended. Writing the header may change
    // the stream's time base, so timestamps are rescaled from the encoder's.
    auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = 32;
        frame->height = 24;
        ok = av_frame_get_buffer(frame, 0) >= 0;
        for (int i = 0; ok && i < frames; ++i) {
            // The encoder may still hold the buffers of the previous frame; this gives the frame
            // its own copy before they are overwritten.
            av_frame_make_writable(frame);
            // Plane 0 is 32 x 24 brightness; the two colour planes are half as wide and high, 16 x
            // 12. Rows start `linesize` apart, which can be more than the width.
            for (int plane = 0; plane < 3; ++plane)
                for (int y = 0; y < (plane ? 12 : 24); ++y)
                    std::fill(frame->data[plane] + y * frame->linesize[plane],
                              frame->data[plane] + y * frame->linesize[plane] + (plane ? 16 : 32), plane ? 128 : 160);
            frame->pts = i;
            ok = avcodec_send_frame(encoder, frame) >= 0;
            drain();
        }
        // A null frame tells the encoder to give up the packets it still holds; they must be
        // written before the trailer.
        avcodec_send_frame(encoder, nullptr);
        drain();
        ok = ok && av_write_trailer(format) >= 0;
    }
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    // Set only if the file was opened, and freeing the format context does not close it.
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

} // namespace quicklooktest
