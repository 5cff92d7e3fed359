#include "engine/video/VideoDecoder.hpp"

#include <dlfcn.h>

#include <future>
#include <mutex>
#include <vector>

#include "engine/platform/Companion.hpp"

namespace fr {

namespace {

constexpr const char* kModuleFile = "fennrig_video.so";

struct Module {
    FrOpenVideoDecoder open = nullptr;
    std::string error;
};

// The module is found beside the program (see Companion.hpp).
Module load() {
    Module m;
    auto p = findCompanion(kModuleFile);
    if (!p) {
        m.error = std::string("the video codec ") + kModuleFile + " is missing";
        return m;
    }
    void* handle = dlopen(p->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        m.error = std::string("cannot load the video codec: ") + (why ? why : p->string());
        return m;
    }
    m.open = reinterpret_cast<FrOpenVideoDecoder>(dlsym(handle, FR_VIDEO_MODULE_ENTRY));
    if (!m.open) m.error = "the video codec " + p->string() + " has no decoder";
    return m;  // kept loaded for the rest of the run
}

// The codec module, loaded once for the whole process and never let go: not
// the engine's, since a download's probe thread may still be opening a video
// while the program ends, after the engine and static objects are gone.
struct Loading {
    std::once_flag started;
    std::shared_future<Module> module;
};
Loading& loading() {
    static auto* l = new Loading();
    return *l;
}

const Module& loaded() {
    Loading& l = loading();
    std::call_once(l.started, [&l] { l.module = std::async(std::launch::deferred, load).share(); });
    // Downloads probe videos on threads of their own: each waits on a copy
    // of the future, as several threads may not call get() on one object.
    std::shared_future<Module> mine = l.module;
    return mine.get();  // the result lives in the shared state that loading() keeps
}

}  // namespace

void preloadVideoCodec() {
    Loading& l = loading();
    std::call_once(l.started, [&l] { l.module = std::async(std::launch::async, load).share(); });
}

std::unique_ptr<VideoDecoder> openVideoDecoder(const std::string& path, int width, int height, std::string& error) {
    const Module& m = loaded();
    if (!m.open) {
        error = m.error;
        return nullptr;
    }
    return std::unique_ptr<VideoDecoder>(m.open(path.c_str(), width, height, &error));
}

bool videoCodecReady(std::string& error) {
    const Module& m = loaded();
    if (!m.open) error = m.error;
    return m.open != nullptr;
}

bool probeVideo(const std::string& path, std::string& error) {
    constexpr int kSide = 16;  // the picture's size does not matter, only that one comes
    auto d = openVideoDecoder(path, kSide, kSide, error);
    if (!d) return false;
    std::vector<std::uint8_t> rgba(kSide * kSide * 4);
    double seconds = 0;
    switch (d->next(rgba.data(), seconds, error)) {
        case VideoDecoder::Result::Frame:
            return true;
        case VideoDecoder::Result::End:
            error = "it holds no picture";
            return false;
        case VideoDecoder::Result::Error:
            return false;
    }
    return false;
}

}  // namespace fr
