#pragma once
// Shared helpers of the engine-core tests: a fresh world per test, frame
// stepping, a temporary save directory and log capture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/tween/Tween.hpp"

namespace frtest {

constexpr float kFrame = 1.0f / 60.0f;

inline void steps(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) fr::World::get().step(dt);
}

// A directory of its own under the system temp dir, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "fennrig-test-XXXXXX").string();
        if (!::mkdtemp(templ.data())) ADD_FAILURE() << "mkdtemp failed";
        path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

private:
    std::string path_;
};

// A whole file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        fr::log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { fr::log::setSink(nullptr); }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind("error: ", 0) == 0) out.push_back(l);
        return out;
    }
    std::vector<std::string> lines;
};

// Every test starts from an empty world with no tweens left over.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { fresh(); }
    static void fresh() { fr::Engine::reset(); }
};

// Tests that touch preferences get a private store.
class PrefsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        fr::Prefs::open(dir.path());
    }
    void TearDown() override {
        fr::Prefs::close();
        CoreTest::TearDown();
    }
    TempDir dir;
};

}  // namespace frtest
