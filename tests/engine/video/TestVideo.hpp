#pragma once
// Writes small mp4 files for the tests with FFmpeg's own MPEG-4 encoder:
// every frame is one flat colour, so a decoded pixel tells which frame it is.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <string>
#include <vector>

namespace frtest {

struct Rgb {
    int r, g, b;
};

// The colour of frame i of a test video.
inline Rgb testFrameColor(int i) { return {(i * 53) % 256, 255 - (i * 37) % 256, (i * 91 + 64) % 256}; }

// `frames` frames of `w` x `h` at `fps`; false when anything fails.
inline bool writeTestVideo(const std::string& path, int w, int h, int frames, int fps = 10) {
    AVFormatContext* fmt = nullptr;
    if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* st = avformat_new_stream(fmt, nullptr);
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = w;
    c->height = h;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = {1, fps};
    c->framerate = {fps, 1};
    c->gop_size = 5;
    c->bit_rate = 200000;
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = avcodec_open2(c, codec, nullptr) >= 0;
    ok = ok && avcodec_parameters_from_context(st->codecpar, c) >= 0;
    st->time_base = c->time_base;
    ok = ok && avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(fmt, nullptr) >= 0;
    AVFrame* f = av_frame_alloc();
    f->format = c->pix_fmt;
    f->width = w;
    f->height = h;
    ok = ok && av_frame_get_buffer(f, 0) >= 0;
    AVPacket* pkt = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(c, pkt) == 0) {
            // Without a duration the container loses the last frame's time,
            // and with it the last frame and the true frame rate.
            if (pkt->duration <= 0) pkt->duration = 1;
            av_packet_rescale_ts(pkt, c->time_base, st->time_base);
            pkt->stream_index = st->index;
            av_interleaved_write_frame(fmt, pkt);
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        av_frame_make_writable(f);
        Rgb k = testFrameColor(i);
        int y = (66 * k.r + 129 * k.g + 25 * k.b + 128) / 256 + 16;
        int u = (-38 * k.r - 74 * k.g + 112 * k.b + 128) / 256 + 128;
        int v = (112 * k.r - 94 * k.g - 18 * k.b + 128) / 256 + 128;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) f->data[0][row * f->linesize[0] + col] = uint8_t(y);
        for (int row = 0; row < h / 2; ++row)
            for (int col = 0; col < w / 2; ++col) {
                f->data[1][row * f->linesize[1] + col] = uint8_t(u);
                f->data[2][row * f->linesize[2] + col] = uint8_t(v);
            }
        f->pts = i;
        ok = avcodec_send_frame(c, f) >= 0;
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    if (ok) ok = av_write_trailer(fmt) >= 0;
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&c);
    if (fmt->pb) avio_closep(&fmt->pb);
    avformat_free_context(fmt);
    return ok;
}

// The bytes of a test video, for serving.
inline std::string testVideoBytes(const std::string& tmpPath, int w, int h, int frames) {
    if (!writeTestVideo(tmpPath, w, h, frames)) return {};
    FILE* in = std::fopen(tmpPath.c_str(), "rb");
    std::string out;
    char buf[8192];
    size_t n;
    while (in && (n = std::fread(buf, 1, sizeof buf, in)) > 0) out.append(buf, n);
    if (in) std::fclose(in);
    std::remove(tmpPath.c_str());
    return out;
}

}  // namespace frtest
