#pragma once
// A headless renderer over the source tree's assets, a fresh world, and the
// log captured line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Resources.hpp"
#include "engine/render/Renderer.hpp"

namespace fr::test {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
        ASSERT_TRUE(render::Renderer::get().start(true));
        Engine::reset();
        log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        log::setSink(nullptr);
        Engine::reset();
    }
    int errorsMentioning(const std::string& what) const {
        int n = 0;
        for (auto& l : lines)
            if (l.rfind("error: ", 0) == 0 && l.find(what) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> lines;
};

}  // namespace fr::test
