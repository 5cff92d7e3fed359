#include "engine/video/VideoStream.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

#include "engine/core/Log.hpp"

namespace fr {

struct VideoStream::Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* sws = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    double timeBase = 0;
    double frameSeconds = 1.0 / 30;
    int64_t startPts = 0;
    int srcW = 0, srcH = 0, srcFmt = -1;
    int fitW = 0, fitH = 0, offX = 0, offY = 0;

    ~Decoder() {
        sws_freeContext(sws);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&fmt);
    }
};

namespace {
std::string averr(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}
}  // namespace

std::unique_ptr<VideoStream> VideoStream::open(const std::string& path, int width, int height, bool loop, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the target size must be positive";
        return nullptr;
    }
    auto d = std::make_unique<Decoder>();
    int rc = avformat_open_input(&d->fmt, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = averr(rc);
        return nullptr;
    }
    if ((rc = avformat_find_stream_info(d->fmt, nullptr)) < 0) {
        error = averr(rc);
        return nullptr;
    }
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) {
        error = "no video stream";
        return nullptr;
    }
    AVStream* st = d->fmt->streams[d->stream];
    d->codec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(d->codec, st->codecpar);
    d->codec->thread_count = 1;  // this stream already has a thread of its own
    if ((rc = avcodec_open2(d->codec, codec, nullptr)) < 0) {
        error = averr(rc);
        return nullptr;
    }
    if (d->codec->width <= 0 || d->codec->height <= 0) {
        error = "the video has no picture size";
        return nullptr;
    }
    d->timeBase = av_q2d(st->time_base);
    AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) d->frameSeconds = av_q2d(av_inv_q(rate));
    d->startPts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();

    // Fit the picture inside the target, keeping its aspect.
    double scale = std::min(double(width) / d->codec->width, double(height) / d->codec->height);
    d->fitW = std::clamp(int(d->codec->width * scale + 0.5), 1, width);
    d->fitH = std::clamp(int(d->codec->height * scale + 0.5), 1, height);
    d->offX = (width - d->fitW) / 2;
    d->offY = (height - d->fitH) / 2;

    std::unique_ptr<VideoStream> s(new VideoStream());
    s->dec_ = std::move(d);
    s->w_ = width;
    s->h_ = height;
    s->loop_ = loop;
    s->thread_ = std::thread([p = s.get()] { p->run(); });
    return s;
}

VideoStream::~VideoStream() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool VideoStream::take(double t, std::vector<std::uint8_t>& rgba) {
    std::lock_guard lock(m_);
    std::vector<std::uint8_t> latest;
    bool got = false;
    while (!queue_.empty() && queue_.front().time <= t) {
        if (got) spare_.push_back(std::move(latest));  // skipped: the reader is behind
        latest = std::move(queue_.front().pixels);
        queue_.pop_front();
        got = true;
    }
    if (!got) return false;
    if (!rgba.empty()) spare_.push_back(std::move(rgba));
    rgba = std::move(latest);
    cv_.notify_all();
    return true;
}

std::uint64_t VideoStream::decoded() const {
    std::lock_guard lock(m_);
    return decoded_;
}

bool VideoStream::finished() const {
    std::lock_guard lock(m_);
    return finished_;
}

void VideoStream::run() {
    Decoder& d = *dec_;
    double loopOffset = 0, lastTime = 0;
    bool draining = false;
    const size_t bytes = size_t(w_) * size_t(h_) * 4;
    auto emit = [&](AVFrame* f) -> bool {
        if (!d.sws || f->width != d.srcW || f->height != d.srcH || f->format != d.srcFmt) {
            sws_freeContext(d.sws);
            d.srcW = f->width;
            d.srcH = f->height;
            d.srcFmt = f->format;
            d.sws = sws_getContext(f->width, f->height, AVPixelFormat(f->format), d.fitW, d.fitH, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!d.sws) return false;
        }
        std::vector<std::uint8_t> px;
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return stop_ || queue_.size() < kQueued; });
            if (stop_) return false;
            if (!spare_.empty()) {
                px = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (px.size() != bytes) px.assign(bytes, 0);
        if (d.fitW != w_ || d.fitH != h_) {
            // Letterbox bars: opaque black.
            for (size_t i = 0; i < bytes; i += 4) px[i] = px[i + 1] = px[i + 2] = 0, px[i + 3] = 255;
        }
        uint8_t* dst[4] = {px.data() + (size_t(d.offY) * size_t(w_) + size_t(d.offX)) * 4, nullptr, nullptr, nullptr};
        int dstStride[4] = {w_ * 4, 0, 0, 0};
        sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
        int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
        double t = pts != AV_NOPTS_VALUE ? double(pts - d.startPts) * d.timeBase : lastTime + d.frameSeconds;
        lastTime = std::max(t, 0.0);
        std::lock_guard lock(m_);
        queue_.push_back({loopOffset + lastTime, std::move(px)});
        ++decoded_;
        return true;
    };

    while (true) {
        {
            std::lock_guard lock(m_);
            if (stop_) return;
        }
        int rc = 0;
        if (!draining) {
            rc = av_read_frame(d.fmt, d.packet);
            if (rc < 0) {
                draining = true;
                avcodec_send_packet(d.codec, nullptr);
            } else {
                if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);
                av_packet_unref(d.packet);
            }
        }
        while ((rc = avcodec_receive_frame(d.codec, d.frame)) == 0) {
            bool ok = emit(d.frame);
            av_frame_unref(d.frame);
            if (!ok) {
                std::lock_guard lock(m_);
                if (!stop_) {
                    finished_ = true;
                    log::err("video: cannot convert the frames of this video");
                }
                return;
            }
        }
        if (draining && rc == AVERROR_EOF) {
            std::uint64_t count;
            {
                std::lock_guard lock(m_);
                count = decoded_;
            }
            if (!loop_ || count == 0) {
                std::lock_guard lock(m_);
                finished_ = true;
                return;
            }
            // Back to the first frame; times go on from the end of this pass.
            loopOffset += lastTime + d.frameSeconds;
            lastTime = 0;
            av_seek_frame(d.fmt, d.stream, d.startPts, AVSEEK_FLAG_BACKWARD);
            avcodec_flush_buffers(d.codec);
            draining = false;
        }
    }
}

}  // namespace fr
