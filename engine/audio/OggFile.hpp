#pragma once
// An Ogg Vorbis file opened for reading: its length, and its samples as
// 16-bit native-endian PCM in the file's own rate and channels.
#include <cstddef>
#include <memory>
#include <string>

struct OggVorbis_File;

namespace fr::audio {

class OggFile {
public:
    // Null, with `error` set, when the file is not Ogg Vorbis.
    static std::unique_ptr<OggFile> open(const std::string& path, std::string& error);
    ~OggFile();
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    double seconds() const { return seconds_; }
    // Up to `bytes` of samples; 0 at the end, negative on damaged data
    // that cannot be read past.
    long read(char* out, std::size_t bytes);
    bool rewind();

private:
    OggFile();
    std::unique_ptr<OggVorbis_File> vf_;
    int channels_ = 0;
    int rate_ = 0;
    double seconds_ = 0;
};

}  // namespace fr::audio
