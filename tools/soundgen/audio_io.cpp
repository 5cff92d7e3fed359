/*
 * Turns sample buffers into 16-bit mono WAV or stereo Ogg Vorbis files, and reads both formats
 * back into one float vector per channel. Errors travel as text: an empty string means success,
 * and readAudio and writeWav hand their helper's string straight up. WAV bytes are built and
 * parsed in memory through the little-endian put and get helpers, while Ogg data streams through
 * libvorbis and libogg. The readers fill the caller's Audio as they go, so its contents count only
 * when the returned string is empty.
 */
#include "audio_io.hpp"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace soundgen {
namespace {

// RIFF fields are little-endian, so the low byte goes first whatever the host's byte order: 0x1234
// is written as 34 12.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Builds the value from the highest byte down. The unsigned char cast stops a byte of 0x80 or more
// from sign-extending over the bits above it. The caller guarantees that four bytes exist at this
// offset.
std::uint32_t get32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

std::uint16_t get16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8));
}

std::string writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file ? "" : "write failed for " + path;
}

std::string readWav(const std::string& path, Audio& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot open " + path;
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) { return "not a RIFF/WAVE file"; }
    int channels = 0, bits = 0, format = 0;
    std::size_t pos = 12;
    // Chunks are walked in file order and unknown ids are skipped. Eight bytes must remain before
    // an id and a size can be read.
    while (pos + 8 <= data.size()) {
        const std::string id = data.substr(pos, 4);
        const std::size_t size = get32(data, pos + 4);
        const std::size_t body = pos + 8;
        // The sample loop below relies on this bound, because its frame count is derived from
        // size.
        if (body + size > data.size()) return "truncated chunk " + id;
        if (id == "fmt " && size >= 16) {
            format = get16(data, body);
            channels = get16(data, body + 2);
            out.sampleRate = static_cast<int>(get32(data, body + 4));
            bits = get16(data, body + 14);
        } else if (id == "data") {
            // Format and bits are still 0 if the data chunk comes before the fmt chunk, so that
            // order is refused here too.
            if (format != 1 || bits != 16 || channels < 1) return "only 16-bit PCM is supported";
            // Only whole frames count: 10 bytes of stereo give 10 / 4 = 2 frames and the last two
            // bytes are ignored.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            out.channels.assign(channels, Mono(frames));
            for (std::size_t f = 0; f < frames; ++f) {
                for (int c = 0; c < channels; ++c) {
                    const auto raw = static_cast<std::int16_t>(get16(data, body + 2 * (f * channels + c)));
                    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
                    out.channels[c][f] = static_cast<float>(raw / 32768.0);
                }
            }
            return "";
        }
        // RIFF pads odd chunks to an even length, so a 5-byte body moves the position by 6.
        pos = body + size + (size & 1);
    }
    return "no data chunk";
}

std::string readOgg(const std::string& path, Audio& out) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return "not a readable Ogg Vorbis file";
    const vorbis_info* info = ov_info(&vf, -1);
    out.sampleRate = static_cast<int>(info->rate);
    out.channels.assign(info->channels, Mono());
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the frames decoded per channel, 0 at the end. The pcm arrays belong to the
        // decoder, so they are copied out before the next read.
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            ov_clear(&vf);
            return "decode error";
        }
        for (std::size_t c = 0; c < out.channels.size(); ++c) {
            out.channels[c].insert(out.channels[c].end(), pcm[c], pcm[c] + got);
        }
    }
    ov_clear(&vf);
    return "";
}

}  // namespace

std::string writeWav(const std::string& path, const Mono& samples) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kSampleRate);
    put32(out, kSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping comes before the 16-bit cast, which would wrap otherwise: 1.5 is stored as
        // 32767 and -1.0 as -32767.
        const long v = std::lround(std::clamp(static_cast<double>(s), -1.0, 1.0) * 32767.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return writeFile(path, out);
}

std::string writeOgg(const std::string& path, const Stereo& samples, double quality, int serial) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";

    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kSampleRate, static_cast<float>(quality)) != 0) {
        vorbis_info_clear(&vi);
        return "vorbis encoder rejected the settings";
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "fennrig soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);  // fixed serial keeps the file byte-identical between runs

    auto writePage = [&file](const ogg_page& page) {
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };

    ogg_packet header, comments, codebooks;
    // A Vorbis stream must open with these three packets in this order. The flush after them ends
    // the page, so audio starts on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);

    // Carries each block the encoder has ready through analysis and bitrate management into Ogg
    // pages, and stops once more input is needed. It runs after every vorbis_analysis_wrote call.
    auto drain = [&]() {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) writePage(page);
            }
        }
    };

    constexpr std::size_t kChunk = 1024;
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        // The last chunk may be short: 2500 frames go in as 1024, 1024 and 452.
        const std::size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
        std::memcpy(buffer[0], samples.left.data() + at, n * sizeof(float));
        std::memcpy(buffer[1], samples.right.data() + at, n * sizeof(float));
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        drain();
    }
    // Zero samples tells the encoder that the stream has ended, so one more drain collects the
    // blocks it was still holding back.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);

    // Cleared in reverse order of setup, since the block uses the dsp state and the dsp state uses
    // the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return file ? "" : "write failed for " + path;
}

std::string readAudio(const std::string& path, Audio& out) {
    // The match is case-sensitive and needs a name before the extension; any other path is read as
    // WAV.
    const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
    return ogg ? readOgg(path, out) : readWav(path, out);
}

}  // namespace soundgen
