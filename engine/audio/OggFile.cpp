#include "engine/audio/OggFile.hpp"

#include <SDL_endian.h>

// The header's static default callbacks are unused here: ov_fopen is enough.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace fr::audio {

OggFile::OggFile() : vf_(std::make_unique<OggVorbis_File>()) {}

OggFile::~OggFile() {
    if (rate_ > 0) ov_clear(vf_.get());
}

std::unique_ptr<OggFile> OggFile::open(const std::string& path, std::string& error) {
    std::unique_ptr<OggFile> f(new OggFile());
    int rc = ov_fopen(path.c_str(), f->vf_.get());
    if (rc != 0) {
        error = rc == OV_ENOTVORBIS ? "not Ogg Vorbis" : "unreadable Ogg stream";
        return nullptr;  // ov_fopen cleared what it opened
    }
    const vorbis_info* info = ov_info(f->vf_.get(), -1);
    if (!info || info->channels <= 0 || info->rate <= 0) {
        ov_clear(f->vf_.get());
        error = "Ogg stream without audio";
        return nullptr;
    }
    f->channels_ = info->channels;
    f->rate_ = int(info->rate);
    double total = ov_time_total(f->vf_.get(), -1);
    f->seconds_ = total > 0 ? total : 0;
    return f;
}

long OggFile::read(char* out, std::size_t bytes) {
    constexpr int kBigEndian = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0;
    for (;;) {
        int section = 0;
        long n = ov_read(vf_.get(), out, int(bytes), kBigEndian, 2, 1, &section);
        if (n != OV_HOLE) return n;  // a gap in the data is skipped, as players do
    }
}

bool OggFile::rewind() { return ov_pcm_seek(vf_.get(), 0) == 0; }

}  // namespace fr::audio
