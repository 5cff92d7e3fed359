#pragma once
// A data directory of its own for a test: files put there are what the
// loader and resources see; the source tree's assets come back afterwards.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/Resources.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace frtest {

class DataDirTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        fr::Resources::setDataDir(data.path());
    }
    void TearDown() override {
        fr::Resources::setDataDir("assets");
        CoreTest::TearDown();
    }
    void put(const std::string& rel, const std::string& content) {
        std::filesystem::path p = std::filesystem::path(data.path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }
    TempDir data;
};

}  // namespace frtest
