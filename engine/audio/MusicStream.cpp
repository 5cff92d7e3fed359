#include "engine/audio/MusicStream.hpp"

#include <cmath>

namespace fr::audio {

std::unique_ptr<MusicStream> MusicStream::open(const Music& music, int loops) {
    std::string error;
    auto file = OggFile::open(music.path, error);
    if (!file) return nullptr;  // checked and reported when the clip loaded
    std::unique_ptr<MusicStream> s(new MusicStream(std::move(file), loops, music.seconds));
    if (!s->conv_.ok()) return nullptr;
    return s;
}

MusicStream::MusicStream(std::unique_ptr<OggFile> file, int loops, double seconds)
    : file_(std::move(file)),
      conv_(AUDIO_S16SYS, file_->channels(), file_->rate()),
      loops_(loops),
      lengthFrames_(std::llround(seconds * kRate)) {}

// Decodes one more block into the converter; false when nothing more comes.
bool MusicStream::refill() {
    if (flushed_) return false;
    long n = file_->read(block_.data(), block_.size());
    if (n > 0) {
        readSinceRewind_ = true;
        return conv_.put(block_.data(), std::size_t(n));
    }
    // At the end: go round again while loops remain (an empty file never
    // loops, or it would spin here), else let the converter's tail out.
    if (n == 0 && loops_ != 0 && readSinceRewind_ && file_->rewind()) {
        if (loops_ > 0) --loops_;
        readSinceRewind_ = false;
        return true;
    }
    conv_.flush();
    flushed_ = true;
    return true;
}

void MusicStream::skip(int frames) {
    if (ended_ || frames <= 0) return;
    skipped_ += frames;
    while (skipped_ >= lengthFrames_ && !ended_) {
        // An empty file never loops, as when it plays.
        if (loops_ == 0 || lengthFrames_ <= 0) {
            ended_ = true;
            return;
        }
        if (loops_ > 0) --loops_;
        skipped_ -= lengthFrames_;
    }
}

int MusicStream::read(std::int16_t* out, int frames) {
    int got = 0;
    while (got < frames) {
        int n = conv_.get(out + std::size_t(got) * kOutChannels, frames - got);
        got += n;
        if (got < frames && n == 0 && !refill()) break;
    }
    if (got < frames) ended_ = true;
    return got;
}

}  // namespace fr::audio
