// The video codec module: FFmpeg demuxing, decoding and scaling behind
// VideoDecoder. Built as its own shared object so that the program starts
// without FFmpeg's libraries; it must not use the engine's globals.
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "engine/video/VideoDecoder.hpp"

namespace {

// Puts an FFmpeg error code into words for the `error` strings.
std::string averr(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

// Decodes one file by pulling frames from the codec and feeding it packets when it runs dry.
// open() must succeed before next() or rewind(), which use the contexts without checking them.
// Nothing here is locked, so one thread at a time may use an object.
class FfmpegDecoder final : public fr::VideoDecoder {
public:
    // These calls accept null, so an object whose open() stopped halfway can be deleted as well.
    ~FfmpegDecoder() override {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&fmt_);
    }

    // Returns false at the first step that fails and leaves what was already made to the
    // destructor. It is meant to be called once per object.
    bool open(const char* path, int width, int height, std::string& error) {
        if (width <= 0 || height <= 0) {
            error = "the target size must be positive";
            return false;
        }
        w_ = width;
        h_ = height;
        int rc = avformat_open_input(&fmt_, path, nullptr, nullptr);
        if (rc < 0) return fail(error, averr(rc));
        if ((rc = avformat_find_stream_info(fmt_, nullptr)) < 0) return fail(error, averr(rc));
        const AVCodec* codec = nullptr;
        // Picks the stream and its decoder together; the index is kept to sort out packets of
        // other streams in next().
        stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (stream_ < 0 || !codec) return fail(error, "no video stream");
        AVStream* st = fmt_->streams[stream_];
        codec_ = avcodec_alloc_context3(codec);
        if (!codec_) return fail(error, "out of memory");
        avcodec_parameters_to_context(codec_, st->codecpar);
        codec_->thread_count = 1;  // the stream already decodes on a thread of its own
        if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0) return fail(error, averr(rc));
        if (codec_->width <= 0 || codec_->height <= 0) return fail(error, "the video has no picture size");
        timeBase_ = av_q2d(st->time_base);
        // Prefers the average rate and falls back on the other one; 25/1 inverted gives 0.04
        // seconds per frame. With neither, the default of 1/30 stays.
        AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0) frameSeconds_ = av_q2d(av_inv_q(rate));
        // Subtracted from every timestamp, so a file whose times begin later still starts at zero.
        startPts_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_) return fail(error, "out of memory");

        // Fit the picture inside the target, keeping its aspect.
        double scale = std::min(double(width) / codec_->width, double(height) / codec_->height);
        // A 1920x1080 video in 320x568 has scale min(0.167, 0.526), so it becomes 320x180 with 194
        // rows above and below. The clamp keeps a very flat picture at least one pixel high.
        fitW_ = std::clamp(int(codec_->width * scale + 0.5), 1, width);
        fitH_ = std::clamp(int(codec_->height * scale + 0.5), 1, height);
        offX_ = (width - fitW_) / 2;
        offY_ = (height - fitH_) / 2;
        return true;
    }

    // Asks for a frame first and reads a packet only when the codec wants more input, as one
    // packet may yield no frame or several.
    Result next(std::uint8_t* rgba, double& seconds, std::string& error) override {
        while (true) {
            int rc = avcodec_receive_frame(codec_, frame_);
            if (rc == 0) {
                bool ok = convert(rgba, seconds);
                av_frame_unref(frame_);
                if (!ok) {
                    error = "cannot convert the frames of this video";
                    return Result::Error;
                }
                return Result::Frame;
            }
            if (rc == AVERROR_EOF) return Result::End;
            if (rc != AVERROR(EAGAIN)) {
                error = averr(rc);
                return Result::Error;
            }
            // The file has no more packets to give, so a codec still asking for input means the
            // end.
            if (draining_) return Result::End;
            rc = av_read_frame(fmt_, packet_);
            if (rc < 0) {
                draining_ = true;
                // A null packet makes the codec release the frames it still holds back; the loop
                // then collects them before reporting the end.
                avcodec_send_packet(codec_, nullptr);
            } else {
                if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
                // av_read_frame hands over a reference each time, so packets of other streams must
                // be released too.
                av_packet_unref(packet_);
            }
        }
    }

    void rewind() override {
        av_seek_frame(fmt_, stream_, startPts_, AVSEEK_FLAG_BACKWARD);
        // After draining, the codec takes no new packets until it is flushed; the flush also drops
        // frames from before the seek.
        avcodec_flush_buffers(codec_);
        draining_ = false;
        lastTime_ = 0;
    }

    double frameSeconds() const override { return frameSeconds_; }

private:
    static bool fail(std::string& error, std::string why) {
        error = std::move(why);
        return false;
    }

    bool convert(std::uint8_t* rgba, double& seconds) {
        AVFrame* f = frame_;
        // The scaler is built for one source size and pixel format, so it is made on the first
        // frame and again if either changes in mid-stream.
        if (!sws_ || f->width != srcW_ || f->height != srcH_ || f->format != srcFmt_) {
            sws_freeContext(sws_);
            srcW_ = f->width;
            srcH_ = f->height;
            srcFmt_ = f->format;
            sws_ = sws_getContext(f->width, f->height, AVPixelFormat(f->format), fitW_, fitH_, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                                  nullptr, nullptr, nullptr);
            if (!sws_) return false;
        }
        const size_t bytes = size_t(w_) * size_t(h_) * 4;
        // Repainted for each frame, because the caller's buffer may be new or reused and the
        // scaler writes only the fitted part.
        if (fitW_ != w_ || fitH_ != h_) {
            // Letterbox bars: opaque black.
            for (size_t i = 0; i < bytes; i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0, rgba[i + 3] = 255;
        }
        // Points at the picture's first pixel inside the target. For 194 rows down in a 320-wide
        // target that is 194 * 320 * 4 = 248320 bytes in; the stride stays the full row, so each
        // line skips the side bars.
        uint8_t* dst[4] = {rgba + (size_t(offY_) * size_t(w_) + size_t(offX_)) * 4, nullptr, nullptr, nullptr};
        int dstStride[4] = {w_ * 4, 0, 0, 0};
        sws_scale(sws_, f->data, f->linesize, 0, f->height, dst, dstStride);
        int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        // With a time base of 1/90000, a timestamp 9000 past the start is 0.1 seconds. A frame
        // without a timestamp is placed one frame after the last.
        double t = pts != AV_NOPTS_VALUE ? double(pts - startPts_) * timeBase_ : lastTime_ + frameSeconds_;
        // Frames stamped before the start time are shown at zero.
        lastTime_ = seconds = std::max(t, 0.0);
        return true;
    }

    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwsContext* sws_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
    double timeBase_ = 0;
    double frameSeconds_ = 1.0 / 30;
    double lastTime_ = 0;
    int64_t startPts_ = 0;
    int w_ = 0, h_ = 0;
    int srcW_ = 0, srcH_ = 0, srcFmt_ = -1;
    int fitW_ = 0, fitH_ = 0, offX_ = 0, offY_ = 0;
};

}  // namespace

// Exported under its plain C name, which must match FR_VIDEO_MODULE_ENTRY for dlsym to find it.
// The caller owns the returned decoder, and `error` must not be null.
extern "C" __attribute__((visibility("default"))) fr::VideoDecoder* fr_open_video_decoder(const char* path, int width, int height,
                                                                                          std::string* error) {
    auto d = new FfmpegDecoder();
    if (!d->open(path, width, height, *error)) {
        delete d;
        return nullptr;
    }
    return d;
}
