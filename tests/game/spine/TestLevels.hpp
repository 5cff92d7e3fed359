#pragma once
// Small levels of the tests' own, loaded by the game as "Levels/Level_N"
// from a data directory that is the project's assets plus these files: so
// the controller loads them the way it loads every level, with their
// snapshot copy.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/data/Resources.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace spinetest {

class TestLevels {
public:
    // `levels`: number -> the level file's text.
    explicit TestLevels(const std::map<int, std::string>& levels) {
        namespace fs = std::filesystem;
        fs::path assets = fs::path(FENNRIG_SOURCE_DIR) / "assets";
        fs::path root(dir_.path());
        for (auto& e : fs::directory_iterator(assets))
            if (e.path().filename() != "levels") fs::create_directory_symlink(e.path(), root / e.path().filename());
        fs::create_directory(root / "levels");
        for (auto& e : fs::directory_iterator(assets / "levels"))
            fs::create_symlink(e.path(), root / "levels" / e.path().filename());
        for (auto& [n, text] : levels) {
            fs::path file = root / "levels" / ("Level_" + std::to_string(n) + ".json");
            fs::remove(file);
            std::ofstream(file) << text;
        }
        fr::Resources::setDataDir(dir_.path());
    }
    ~TestLevels() { fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets"); }

private:
    frtest::TempDir dir_;
};

// A level of the given kind: a 600 x 600 draw box in the middle, one hint
// marker at canvas (-200, 0), two hint dots and a hint overlay (both shown,
// as after a bought hint), the pictures each kind changes when it is won,
// the three poses, a tick, a title, a win jingle, and an object standing
// off the canvas plane (z 5) until the level is flattened.
inline std::string drawingLevel(const std::string& kindFlag = "isDraw") {
    std::string s = R"({
  "name": "TestLevel", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "%KIND%": true, "tick": "Tick", "TextTitle": "Title", "offset": "Offset",
    "poseBefor": "PoseBefore", "poseAfter": "PoseAfter", "poseLose": "PoseLose", "Hints": "Hints",
    "listLevelHint": ["H"], "listHintDot": ["D1", "D2"], "imageDraw": ["PoseBefore/Drawn"],
    "imagePoseBefor": ["PoseBefore/Colour"], "imageErase": ["PoseBefore/Rubbed"], "imageFind": ["PoseBefore/Found"]}],
  "children": [
    {"name": "DrawBox", "rect": {"size": [600, 600]}, "components": [{"type": "BoxCollider2D", "size": [600, 600]}]},
    {"name": "H", "tag": "LevelHint", "position": [-200, 0], "rect": {"size": [80, 80]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 40}]},
    {"name": "D1", "tag": "HintDot", "position": [-200, 0], "rect": {"size": [30, 30]},
     "components": [{"type": "HintDot"}, {"type": "Image", "sprite": "art/ui/hint_dot.svg"}]},
    {"name": "D2", "tag": "HintDot", "position": [100, 0], "rect": {"size": [30, 30]},
     "components": [{"type": "HintDot"}, {"type": "Image", "sprite": "art/ui/hint_dot.svg"}]},
    {"name": "Title", "position": [0, 500], "rect": {"size": [600, 80]},
     "components": [{"type": "Text", "text": "Draw the line"}]},
    {"name": "PoseBefore", "rect": {"size": [600, 600]}, "children": [
      {"name": "Drawn", "position": [0, 0, 5], "rect": {"size": [200, 200]}, "components": [{"type": "Image"}]},
      {"name": "Colour", "rect": {"size": [200, 200]}, "components": [{"type": "Image", "color": "#ffffff00"}]},
      {"name": "Rubbed", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]},
      {"name": "Found", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]},
    {"name": "PoseAfter", "active": false, "rect": {"size": [600, 600]}, "children": [
      {"name": "Happy", "position": [0, 0, 7], "rect": {"size": [100, 100]}}]},
    {"name": "PoseLose", "active": false, "rect": {"size": [600, 600]}},
    {"name": "Hints", "rect": {"size": [100, 100]}},
    {"name": "Tick", "rect": {"size": [120, 120]},
     "components": [{"type": "Image", "sprite": "art/ui/tick.svg", "color": "#ffffff00"}]},
    {"name": "Jingle", "components": [{"type": "AudioSource", "clip": "audio/jingle_win.wav"}, {"type": "LevelSound"}]},
    {"name": "Offset", "rect": {"size": [10, 10]}}
  ]})";
    s.replace(s.find("%KIND%"), 6, kindFlag);
    return s;
}

}  // namespace spinetest
