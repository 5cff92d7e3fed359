// Bad inputs, one table: data files, saves, downloads, server answers and
// command lines that once crashed, froze or fooled the game. Each case
// starts the game program on its input and expects one clear "error: " line
// naming the file or the value, the run going on to its last frame (a bad
// command line: exit 2 with the usage), nothing lost, and no report from the
// sanitizers of a sanitizer build.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>

#include "engine/data/Json.hpp"
#include "game/services/AdsInfor.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"
#include "tests/engine/video/TestVideo.hpp"
#include "tests/program/GameRun.hpp"

using namespace frtest;
namespace fs = std::filesystem;

namespace {

void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::vector<std::string> lines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// One case's world: a folder of its own with a save directory, the game's
// data (copied once a case edits it) and a local server that stands in for
// every remote host; "/config" answers the remote configuration.
class Setting {
public:
    Setting() {
        fs::create_directories(save());
        server.set("/config", {200, "{}"});
    }
    std::string dir() const { return tmp.path(); }
    std::string save() const { return tmp.file("save"); }
    std::string savedFile(const std::string& name) const { return (fs::path(save()) / name).string(); }
    std::string url(const std::string& path) const { return server.url(path); }
    void config(const fr::Json& values) { server.set("/config", {200, values.dump()}); }

    // Rewrites one data file of the case's own copy of the data.
    void editData(const std::string& file, const std::function<std::string(const std::string&)>& edit) {
        if (data == kSourceData) {
            data = tmp.file("data");
            fs::copy(kSourceData, data, fs::copy_options::recursive);
        }
        std::string path = (fs::path(data) / file).string();
        writeFile(path, edit(readFile(path)));
    }

    static constexpr const char* kSourceData = FENNRIG_SOURCE_DIR "/assets";
    std::string data = kSourceData;
    HttpTestServer server;

private:
    TempDir tmp;
};

// `text` with the value at `pointer` written as `raw` (numbers JSON itself
// cannot hold as a double, such as 1e400).
std::string withRaw(const std::string& text, const std::string& pointer, const std::string& raw) {
    fr::Json doc = fr::Json::parse(text);
    const std::string marker = "@@bad-value@@";
    doc[fr::Json::json_pointer(pointer)] = marker;
    std::string out = doc.dump(1);
    return out.replace(out.find("\"" + marker + "\""), marker.size() + 2, raw);
}

// The path of the first object of a description that `wanted` picks (the
// root when none does).
std::string firstObject(const std::string& text, const std::function<bool(const fr::Json&)>& wanted) {
    std::function<std::string(const fr::Json&, const std::string&)> find = [&](const fr::Json& o, const std::string& at) {
        if (wanted(o)) return at;
        if (o.contains("children"))
            for (size_t i = 0; i < o["children"].size(); ++i)
                if (auto p = find(o["children"][i], at + "/children/" + std::to_string(i)); !p.empty()) return p;
        return std::string();
    };
    return find(fr::Json::parse(text), "");
}

bool hasBody(const fr::Json& o) {
    if (o.contains("components"))
        for (auto& c : o["components"])
            if (c.value("type", "") == "Rigidbody2D") return true;
    return false;
}

// A level file of the case's data with fields of its first physics body
// set to raw values.
std::function<void(Setting&)> levelValues(int level, std::vector<std::pair<std::string, std::string>> values) {
    return [=](Setting& s) {
        s.editData("levels/Level_" + std::to_string(level) + ".json", [&](std::string text) {
            std::string body = firstObject(text, hasBody);
            for (auto& [field, raw] : values) text = withRaw(text, body + "/" + field, raw);
            return text;
        });
    };
}
std::function<void(Setting&)> levelValue(int level, const std::string& field, const std::string& raw) {
    return levelValues(level, {{field, raw}});
}

// A data file with its first number written as 1e400, too large for a double.
std::function<void(Setting&)> overflowIn(const std::string& file) {
    return [=](Setting& s) {
        s.editData(file, [](const std::string& text) {
            static const std::regex number("(: *\\[? *)-?[0-9]+(\\.[0-9]+)?");
            return std::regex_replace(text, number, "$011e400", std::regex_constants::format_first_only);
        });
    };
}

std::string promotionEntry(const Setting& s, int id, const std::string& path) {
    return std::to_string(id) + "-" + s.url(path) + "-https://games.example/g" + std::to_string(id) + "-Game" +
           std::to_string(id);
}

const std::string& goodVideo() {
    static const std::string bytes = [] {
        TempDir tmp;
        return testVideoBytes(tmp.file("v.mp4"), 32, 56, 6);
    }();
    return bytes;
}

std::vector<std::string> cacheFiles(const Setting& s) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(s.save()))
        if (e.path().filename().string().rfind("cache", 0) == 0 && !e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

struct BadInput {
    const char* name;
    std::function<void(Setting&)> prepare;                          // may be empty
    std::vector<std::string> args;                                  // "{dir}", "{save}", "{data}" and "{source}" are filled in
    int exit = 0;                                                   // 0: the game ran on; 2: a refused command line
    std::string error;                                              // what its error line says ("" for none required)
    std::function<void(Setting&, const GameRun&)> check = nullptr;  // more, after the run
    bool unprivileged = false;
    std::function<void()> inProcess = nullptr;  // a case no file can reach yet: called, not run
};

std::ostream& operator<<(std::ostream& o, const BadInput& c) { return o << c.name; }

const std::vector<BadInput>& cases() {
    static const std::vector<BadInput> all = {
        // Numbers too large for a double in any data file.
        {"NumberOverflowInALevel", overflowIn("levels/Level_2.json"), {"--level", "2"}, 0, "levels/Level_2.json: not valid JSON"},
        {"NumberOverflowInTheScene", overflowIn("scenes/GamePlay.json"), {}, 0, "scenes/GamePlay.json: not valid JSON"},
        {"NumberOverflowInAPrefab", overflowIn("prefabs/LevelCell.json"), {}, 0, "prefabs/LevelCell.json: not valid JSON"},
        {"NumberOverflowInAnInputScript",
         [](Setting& s) { writeFile(s.dir() + "/script.json", R"({"events": [{"at": 1e400, "tap": [360, 640]}]})"); },
         {"--input", "{dir}/script.json"},
         0,
         "script.json: the input script is not valid JSON"},
        // An input script that is a directory.
        {"InputScriptIsADirectory", nullptr, {"--input", "{dir}"}, 0, "cannot read the input script"},
        // Floats beyond what physics and drawing can carry.
        {"PositionBeyondAFloat",
         levelValue(9, "position", "[1e39, 0]"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: position: the number 1e\\+39 is outside"},
        {"RotationBeyondReason",
         levelValue(9, "rotation", "1e300"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: rotation: the number 1e\\+300 is outside"},
        {"ScaleBeyondAFloat",
         levelValue(9, "scale", "[1e39, 1e39]"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: scale: the number 1e\\+39 is outside"},
        {"ScaleNumberBeyondAFloat",
         levelValue(9, "scale", "1e39"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: scale: the number 1e\\+39 is outside"},
        {"RectSizeNearFloatMax",
         levelValue(9, "rect/size", "[3e38, 3e38]"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: rect.size: the number 3e\\+38 is outside"},
        {"RectSizeOverflowingToInfinity",
         levelValue(9, "rect/size", "[1e39, 40]"),
         {"--level", "9"},
         0,
         "levels/Level_9.json: .*: rect.size: the number 1e\\+39 is outside"},
        {"DrawnFarBeyondTheScreen",
         levelValues(9, {{"rect/size", "[1e6, 1e6]"}, {"scale", "[1e6, 1e6]"}, {"position", "[1e6, -1e6]"}}),
         {"--level", "9", "--screenshot", "30:{dir}/shot.png"},
         0,
         "",
         [](Setting& s, const GameRun&) { EXPECT_TRUE(fs::exists(s.dir() + "/shot.png")); }},
        // A promotion total far beyond any list, read at the win popup.
        {"PromotionTotalBeyondAnyList",
         [](Setting& s) { writeFile(s.savedFile("prefs.json"), R"({"ints": {"CROSS_TOTAL": 2147483647}})"); },
         {"--level", "1", "--input", "{source}/levels/Level_1.solve.json", "--frames", "720"},
         0,
         "CROSS_TOTAL is 2147483647",
         [](Setting&, const GameRun& r) {
             EXPECT_NE(r.log.find("\nComplete 01\n"), std::string::npos) << "the level was not won";
         }},
        // A save file the player cannot read.
        {"SaveFileUnreadable",
         [](Setting& s) {
             writeFile(s.savedFile("prefs.json"), R"({"ints": {"LastLevelKey": 3}})");
             ::chmod(s.savedFile("prefs.json").c_str(), 0);
         },
         {"--level", "2"},
         0,
         "prefs.json cannot be read \\(Permission denied\\); it is left as it is",
         [](Setting& s, const GameRun&) {
             ::chmod(s.savedFile("prefs.json").c_str(), 0644);
             EXPECT_EQ(readFile(s.savedFile("prefs.json")), R"({"ints": {"LastLevelKey": 3}})");
             // Only the pictures kept for the next start may come (cache/, made again when lost).
             for (auto& e : fs::directory_iterator(s.save()))
                 if (!(e.is_directory() && e.path().filename() == "cache")) {
                     EXPECT_EQ(e.path().filename(), "prefs.json") << "the save directory gained a file";
                 }
         },
         true},
        // Downloads that are no videos, and a cached video that does not play
        // (runs long enough for a slow machine to finish its downloads).
        {"DownloadsThatAreNoVideos",
         [](Setting& s) {
             std::mt19937 random(7);
             std::string noise(4000, '\0');
             for (char& c : noise) c = char(random());
             s.server.set("/text.mp4", {200, "just some text"});
             s.server.set("/noise.mp4", {200, noise});
             s.server.set("/cut.mp4", {200, goodVideo().substr(0, goodVideo().size() * 6 / 10)});
             s.config({{"ad_inhouse", promotionEntry(s, 1, "/text.mp4") + ";" + promotionEntry(s, 2, "/noise.mp4") + ";" +
                                          promotionEntry(s, 3, "/cut.mp4")}});
         },
         {"--frames", "1200"},
         0,
         "/text.mp4 is not a playable video",
         [](Setting& s, const GameRun& r) {
             EXPECT_EQ(cacheFiles(s), std::vector<std::string>{});
             for (const char* p : {"/noise.mp4", "/cut.mp4"}) {
                 EXPECT_EQ(s.server.hits(p), 1) << p;
                 EXPECT_NE(r.log.find(std::string(p) + " is not a playable video"), std::string::npos) << p;
             }
         }},
        {"CachedVideoThatDoesNotPlay",
         [](Setting& s) {
             s.server.set("/v1.mp4", {200, goodVideo()});
             s.config({{"ad_inhouse", promotionEntry(s, 1, "/v1.mp4")}});
             writeFile(s.savedFile("cache1.mp4"), "a broken video");
             fr::Json prefs = {
                 {"ints", {{"CROSS_TOTAL", 1}}},
                 {"strings", {{"adsInfor0", game::AdsInfor{1, "https://games.example/g1", s.url("/v1.mp4"), "Game1"}.ToJson()}}}};
             writeFile(s.savedFile("prefs.json"), prefs.dump());
         },
         {"--level", "1", "--input", "{source}/levels/Level_1.solve.json", "--frames", "1500"},
         0,
         "cache1.mp4 cannot be played; dropped, fetching it again",
         [](Setting& s, const GameRun&) {
             EXPECT_EQ(s.server.hits("/v1.mp4"), 1);
             EXPECT_EQ(readFile(s.savedFile("cache1.mp4")), goodVideo());
         }},
        // A promotion list far longer than any maker's.
        {"PromotionListOfThousands",
         [](Setting& s) {
             s.server.set("/v.mp4", {200, goodVideo()});
             std::string list;
             for (int id = 1; id <= 1500; ++id) list += promotionEntry(s, id, "/v.mp4") + ";";
             s.config({{"ad_inhouse", list}});
         },
         {"--frames", "1200"},
         0,
         "ad_inhouse: 1484 entries beyond the first 16 dropped",
         [](Setting& s, const GameRun& r) {
             EXPECT_EQ(s.server.hits("/v.mp4"), 16);
             EXPECT_EQ(cacheFiles(s).size(), 16u);
             // Nothing else runs short of files: not the downloads, not the game's art.
             for (auto& l : lines(r.log))
                 for (const char* symptom : {"open files", "temporary file", ".svg", ".png", ".ogg", ".wav", ".ttf"})
                     EXPECT_EQ(l.find(symptom), std::string::npos) << l;
         }},
        // Partial downloads left by a killed run.
        {"PartialDownloadsOfAKilledRun",
         [](Setting& s) {
             writeFile(s.savedFile("cache4.mp4.partQ1w2E3"), std::string(100000, 'x'));
             writeFile(s.savedFile("cache12.mp4.partzzzzzz"), "x");
             writeFile(s.savedFile("cache4.mp4.part"), "not one of ours");
             writeFile(s.savedFile("notes.mp4.partABCDEF"), "not one of ours");
         },
         {},
         0,
         "",
         [](Setting& s, const GameRun&) {
             EXPECT_EQ(cacheFiles(s), std::vector<std::string>{"cache4.mp4.part"});
             EXPECT_TRUE(fs::exists(s.savedFile("notes.mp4.partABCDEF")));
         }},
        // Remote values that would forge log lines.
        {"RemoteValueForgingLogLines",
         [](Setting& s) {
             s.config({{"adduration", "5\nerror: forged\nComplete 99\x1b[2J"}});
         },
         {},
         0,
         R"(\"adduration\" must be a whole number of seconds, not \"5\\nerror: forged\\nComplete 99\\x1b\[2J\")",
         [](Setting&, const GameRun& r) {
             for (auto& l : lines(r.log)) {
                 EXPECT_NE(l.rfind("error: forged", 0), 0u) << l;
                 EXPECT_NE(l, "Complete 99");
                 EXPECT_EQ(l.find('\x1b'), std::string::npos) << l;
             }
         }},
        // Command lines.
        {"FrameTimeNotANumber", nullptr, {"--dt", "nan"}, 2, "--dt needs a frame time"},
        {"FrameCountWithASpace", nullptr, {"--frames", " 60"}, 2, "--frames needs a whole number"},
        {"FrameCountWithAPlus", nullptr, {"--frames", "+60"}, 2, "--frames needs a whole number"},
        {"FrameCountBeyondRange", nullptr, {"--frames", "99999999999999999999"}, 2, "--frames needs a whole number"},
        {"ScreenshotWithoutAFrame", nullptr, {"--screenshot", "{dir}/shot.png"}, 2, "expected FRAME:PATH"},
        {"ScreenshotIntoAMissingFolder",
         nullptr,
         {"--screenshot", "5:{dir}/a/b/shot.png"},
         2,
         "the folder .*/a/b does not exist",
         [](Setting& s, const GameRun&) { EXPECT_FALSE(fs::exists(s.dir() + "/a")); }},
        // A shot of a frame the run never drew fails the run; its status is
        // set as the renderer stops, when the engine shuts down.
        {"ScreenshotOfAFrameNeverDrawn",
         nullptr,
         {"--frames", "5", "--screenshot", "30:{dir}/late.png"},
         1,
         "late.png was not written",
         [](Setting& s, const GameRun&) { EXPECT_FALSE(fs::exists(s.dir() + "/late.png")); }},
        {"GalleryIntoAMissingTree",
         nullptr,
         {"--gallery", "{dir}/a/b"},
         2,
         "the folder .*/a does not exist",
         [](Setting& s, const GameRun&) { EXPECT_FALSE(fs::exists(s.dir() + "/a")); }},
        {"UnknownScene", nullptr, {"--scene", "Nowhere"}, 2, "no scene scenes/Nowhere.json"},
        {"MissingDataDirectory", nullptr, {"--data-dir", "{dir}/nothing"}, 2, "--data-dir .*/nothing: no such directory"},
        {"SaveDirectoryThatCannotBeMade",
         [](Setting& s) { writeFile(s.dir() + "/file", "a file, not a folder"); },
         {"--save-dir", "{dir}/file/save", "--level", "2"},
         0,
         "save directory .*/file/save cannot be made .*; progress of this run will not be kept",
         [](Setting& s, const GameRun&) { EXPECT_EQ(readFile(s.dir() + "/file"), "a file, not a folder"); }},
        // Save-file corners.
        {"SaveFileIsAFifo",
         [](Setting& s) { ::mkfifo(s.savedFile("prefs.json").c_str(), 0644); },
         {"--level", "2"},
         0,
         "prefs.json cannot be read \\(not a regular file\\)",
         [](Setting& s, const GameRun&) {
             struct stat st {};
             EXPECT_TRUE(::stat(s.savedFile("prefs.json").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
         }},
        {"SaveIntegerBeyond32Bits",
         [](Setting& s) { writeFile(s.savedFile("prefs.json"), R"({"ints": {"LastLevelKey": 4294967302}})"); },
         {},
         0,
         "key LastLevelKey holds 4294967302, beyond a 32-bit integer",
         [](Setting& s, const GameRun&) {
             bool kept = false;
             for (auto& e : fs::directory_iterator(s.save()))
                 kept = kept || readFile(e.path().string()) == R"({"ints": {"LastLevelKey": 4294967302}})";
             EXPECT_TRUE(kept) << "the damaged file was not kept aside";
         }},
        // A promotion record with bytes that are not UTF-8.
        {"PromotionRecordNotUtf8",
         nullptr,
         {},
         0,
         "",
         nullptr,
         false,
         [] {
             game::AdsInfor a{4, "https://games.example/\xff", "https://videos.example/v.mp4", "Ow\xc3ls"};
             std::string record;
             EXPECT_NO_THROW(record = a.ToJson());
             auto back = game::AdsInfor::FromJson(record);
             ASSERT_TRUE(back);
             EXPECT_EQ(back->ID, 4);
             EXPECT_EQ(back->NameGame, "Ow\xef\xbf\xbdls");
         }},
    };
    return all;
}

std::string fill(std::string arg, const Setting& s) {
    const std::pair<const char*, std::string> tokens[] = {
        {"{dir}", s.dir()}, {"{save}", s.save()}, {"{data}", s.data}, {"{source}", Setting::kSourceData}};
    for (auto& [token, value] : tokens)
        for (size_t at; (at = arg.find(token)) != std::string::npos;) arg.replace(at, std::string(token).size(), value);
    return arg;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

}  // namespace

TEST_P(BadInputs, AreRefusedCleanly) {
    const BadInput& c = GetParam();
    if (c.inProcess) return c.inProcess();
    Setting s;
    if (c.prepare) c.prepare(s);
    GameStart start;
    start.unprivileged = c.unprivileged;
    auto given = [&](const char* option) { return std::find(c.args.begin(), c.args.end(), option) != c.args.end(); };
    const std::pair<const char*, std::string> defaults[] = {
        {"--save-dir", s.save()}, {"--data-dir", s.data}, {"--remote-config", s.url("/config")}, {"--frames", "60"}};
    start.args = {"--headless", "--seed", "1"};
    for (auto& [option, value] : defaults)
        if (!given(option)) start.args.insert(start.args.end(), {option, value});
    for (auto& a : c.args) start.args.push_back(fill(a, s));

    GameRun r = runGame(start);
    if (c.unprivileged && r.exitCode == 126 && r.log.empty())
        GTEST_SKIP() << "root's right to pass over file permissions cannot be dropped here";
    ASSERT_FALSE(r.hung) << "the game hung; its log:\n" << r.log;
    ASSERT_EQ(r.signal, 0) << "the game was killed by signal " << r.signal << "; its log:\n" << r.log;
    EXPECT_EQ(r.exitCode, c.exit) << r.log;
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called", "Assertion"})
        EXPECT_EQ(r.log.find(report), std::string::npos) << report << " in the log:\n" << r.log;
    if (!c.error.empty()) {
        std::regex wanted("^error: .*" + c.error);
        int found = 0;
        for (auto& l : lines(r.log)) found += std::regex_search(l, wanted);
        EXPECT_EQ(found, 1) << "want one error line with \"" << c.error << "\"; the log:\n" << r.log;
    }
    if (c.exit == 2) { EXPECT_NE(r.log.find("usage: fennrig"), std::string::npos) << r.log; }
    if (c.check) c.check(s, r);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputs, ::testing::ValuesIn(cases()), [](const auto& c) { return std::string(c.param.name); });
