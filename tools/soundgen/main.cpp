// soundgen: writes the game's sound effects, voices and music loops.
//
//   soundgen <outdir> [name...]   generate (all, or only the named sounds)
//   soundgen --check <dir>        analyse the files already in <dir>
//
// Output is deterministic: the same build writes the same files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio_io.hpp"
#include "check.hpp"
#include "effects.hpp"
#include "songs.hpp"
#include "voice.hpp"

namespace {

using namespace soundgen;

constexpr double kMusicQuality = 0.3;

// The second field is true for material that loops: the draw_loop effect and each music track. The
// file names here must match the paths that generate() builds, since the check after a run looks
// them up by these names.
std::vector<ExpectedFile> expectedFiles() {
    std::vector<ExpectedFile> files;
    for (const EffectInfo& e : effectList()) files.push_back({e.name + ".wav", e.name == "draw_loop"});
    for (const VoiceInfo& v : voiceList()) files.push_back({v.name + ".wav", false});
    for (const std::string& m : musicNames()) files.push_back({m + ".ogg", true});
    return files;
}

// Cuts at the last dot, so "draw_loop.wav" gives "draw_loop". A name without a dot comes back
// whole.
std::string stemOf(const ExpectedFile& f) { return f.file.substr(0, f.file.rfind('.')); }

// An empty list means no filter, so every name is wanted.
bool wanted(const std::vector<std::string>& only, const std::string& name) {
    if (only.empty()) return true;
    for (const std::string& n : only) {
        if (n == name) return true;
    }
    return false;
}

// An empty error string means success. The 0 or 1 returned lets generate() add up failures.
int report(const std::string& path, const std::string& error) {
    if (!error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", path.c_str());
    return 0;
}

// Returns the number of files that could not be written. One failure does not stop the rest, but a
// directory that cannot be created ends the run at once.
int generate(const std::string& dir, const std::vector<std::string>& only) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "error: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const EffectInfo& e : effectList()) {
        if (!wanted(only, e.name)) continue;
        const std::string path = dir + "/" + e.name + ".wav";
        failures += report(path, writeWav(path, renderEffect(e.name)));
    }
    for (const VoiceInfo& v : voiceList()) {
        if (!wanted(only, v.name)) continue;
        const std::string path = dir + "/" + v.name + ".wav";
        failures += report(path, writeWav(path, renderVoice(v.name)));
    }
    int serial = 1;
    for (const std::string& m : musicNames()) {
        // Counted before the filter, so a track gets the same serial whether it is built alone or
        // with the others. The first track gets 2.
        ++serial;
        if (!wanted(only, m)) continue;
        const std::string path = dir + "/" + m + ".ogg";
        failures += report(path, writeOgg(path, renderMusic(m), kMusicQuality, serial));
    }
    return failures;
}

}  // namespace

// Exit status is 0 for success, 1 when writing or checking fails, and 2 for bad arguments.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--check") { return checkDirectory(args[1], expectedFiles()) == 0 ? 0 : 1; }
    if (args.empty() || args[0].starts_with("-")) {
        std::fprintf(stderr,
                     "usage: soundgen <outdir> [name...]   write the game's sounds (e.g. assets/audio)\n"
                     "       soundgen --check <dir>        print level, length and seam checks\n");
        return 2;
    }
    // All names are checked before anything is rendered, so a typo in the last one leaves no
    // partial output.
    const std::vector<std::string> only(args.begin() + 1, args.end());
    for (const std::string& name : only) {
        bool known = false;
        for (const ExpectedFile& f : expectedFiles()) known = known || stemOf(f) == name;
        if (!known) {
            std::fprintf(stderr, "error: unknown sound '%s' (names are the file names without extension)\n", name.c_str());
            return 2;
        }
    }
    // Any failed write skips the check below.
    if (generate(args[0], only) != 0) return 1;
    std::printf("\n");
    // Only the sounds asked for in this run are checked, not the whole catalogue.
    std::vector<ExpectedFile> written;
    for (const ExpectedFile& f : expectedFiles()) {
        if (wanted(only, stemOf(f))) written.push_back(f);
    }
    return checkDirectory(args[0], written) == 0 ? 0 : 1;
}
