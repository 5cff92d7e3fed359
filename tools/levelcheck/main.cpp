// levelcheck [DATA_DIR]: loads every scene, prefab, level file and recorded
// play under the data directory, runs each level's audits (the rules an
// authored level keeps: poses, markers, its family's needs), and fails when
// any file has an error, which the loader has logged with its file, object
// path and field. It also lists the levels of the game not on disk yet.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/Level.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/dev/LevelFiles.hpp"
#include "game/dev/ScriptTargets.hpp"

namespace fs = std::filesystem;

namespace {

int errors = 0;

bool fail(const std::string& why) {
    fr::log::err(why);
    return false;
}

std::vector<std::string> jsonFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(fr::Resources::fullPath(folder), ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), fr::Resources::dataDir()).string());
    std::sort(out.begin(), out.end());
    return out;
}

bool checkScene(const std::string& file) {
    fr::World::reset();
    auto doc = fr::Resources::LoadFile(file);
    return doc && fr::Loader::BuildScene(*doc, file);
}

// Prefabs the game instantiates by name stand alone; those in sub-folders
// (level skeletons, the cast, the art kit) are parts that only make sense
// inside a level, which checks them where it uses them.
bool checkPrefab(const std::string& file) {
    fr::World::reset();
    auto doc = fr::Resources::LoadFile(file);
    if (!doc) return false;
    bool part = fs::path(file).parent_path() != fs::path("prefabs");
    return part || fr::Loader::Instantiate(*doc, nullptr, file) != nullptr;
}

bool checkPlay(const std::string& file, bool required) {
    if (!fr::assetExists(file)) return required ? fail(file + ": missing recorded solution") : true;
    auto doc = fr::Resources::LoadFile(file);
    return doc && fr::ScriptedInput::instance().load(*doc, file);
}

// A level's recorded plays: each loads as a script, says what it ends in,
// and every object path and trace it names resolves in the loaded level
// (paths from the scene root, "@/...", in the GamePlay scene built beside it).
bool checkPlays(int n, const fr::GameObject* root) {
    bool ok = true, scene = false;
    for (auto& play : game::recordedPlaysOf(n)) {
        std::string file = "levels/" + play.file;
        if (!checkPlay(file, play.solution)) {
            ok = false;
            continue;
        }
        if (!fr::assetExists(file)) continue;
        auto doc = fr::Resources::LoadFile(file);
        game::PlayEnd end;
        std::string why;
        if (!game::playEndOf(play, *doc, end, why)) ok = fail(why);
        for (auto& name : fr::ScriptedInput::namesIn(*doc))
            if (!scene && name.text.rfind("@/", 0) == 0) {
                auto gameplay = fr::Resources::LoadFile("scenes/GamePlay.json");
                scene = gameplay && fr::Loader::BuildScene(*gameplay, "scenes/GamePlay.json");
            }
        ok = game::checkScriptNames(*doc, file, root) && ok;
    }
    return ok;
}

// A level is cheap to read and review: built on the kit, a drawing or
// erasing level keeps to 250 lines and a pulling level to 600.
bool withinLineBudget(const game::Level& level, const std::string& file) {
    int budget = level.isDraw || level.isEraser ? 250 : level.isPull ? 600 : 0;
    if (!budget) return true;
    std::ifstream in(fr::Resources::fullPath(file));
    int lines = int(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    if (lines <= budget) return true;
    return fail(file + ": " + std::to_string(lines) + " lines; a " + (level.isPull ? "pulling" : "drawing") + " level keeps to " +
                std::to_string(budget) + " (build it on the prefabs)");
}

bool checkLevel(int n) {
    fr::World::reset();
    std::string res = "Levels/Level_" + std::to_string(n);
    std::string file = fr::Resources::fileOf(res);
    auto* holder = fr::GameObject::Create("LevelParent");
    holder->transform().setSizeDelta({720, 1280});
    fr::GameObject* root = fr::Resources::Instantiate(res, &holder->transform());
    if (!root) return false;
    auto* level = root->GetComponent<game::Level>();
    if (!level) return fail(file + ": the root has no Level script");
    if (level->typeName() != "Level_" + std::to_string(n))
        return fail(file + ": the root's script is " + level->typeName() + ", not Level_" + std::to_string(n));
    if (!fr::Loader::Audit(root, file) || !withinLineBudget(*level, file)) return false;
    return checkPlays(n, root);
}

}  // namespace

int main(int argc, char** argv) {
    fr::Resources::setDataDir(argc > 1 ? argv[1] : "assets");
    fs::path tmp = fs::temp_directory_path() / ("levelcheck-" + std::to_string(::getpid()));
    fr::Prefs::open(tmp.string());
    fr::log::setSink([](const std::string& line) {
        if (line.rfind("error: ", 0) == 0) ++errors;
        std::fprintf(stderr, "%s\n", line.c_str());
    });
    int checked = 0, failed = 0;
    auto count = [&](bool good) {
        ++checked;
        if (!good) ++failed;
    };
    for (auto& f : jsonFiles("scenes")) count(checkScene(f));
    for (auto& f : jsonFiles("prefabs")) count(checkPrefab(f));
    std::vector<int> onDisk = game::levelNumbersOnDisk();
    for (int n : onDisk) count(checkLevel(n));
    std::string missing;
    for (int n = 1, from = 0; n <= game::SectionSettings::TotalLevel + 1; ++n) {
        bool here = n > game::SectionSettings::TotalLevel || std::binary_search(onDisk.begin(), onDisk.end(), n);
        if (!here && !from) from = n;
        if (here && from) {
            missing += (missing.empty() ? "" : ", ") + std::to_string(from) + (n - 1 > from ? "-" + std::to_string(n - 1) : "");
            from = 0;
        }
    }
    if (!missing.empty()) std::printf("levelcheck: levels not made yet: %s\n", missing.c_str());
    bool ok = failed == 0;
    fr::World::reset();
    std::error_code ec;
    fs::remove_all(tmp, ec);
    fr::log::setSink(nullptr);
    if (!ok || errors) {
        std::fprintf(stderr, "levelcheck: %d of %d files failed\n", failed ? failed : 1, checked);
        return 1;
    }
    std::printf("levelcheck: %d files load cleanly\n", checked);
    return 0;
}
