// The window's renderer: the names an override takes, the software GL names
// that send a window to the software renderer, and the environment switch
// that forces software GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/RendererChoice.hpp"

using namespace fr::render;

TEST(RendererChoice, ReadsTheThreeModesInAnyCase) {
    struct Case {
        const char* text;
        std::optional<RendererKind> kind;
    };
    const Case cases[] = {
        {"auto", RendererKind::Auto}, {"GPU", RendererKind::Gpu}, {"Software", RendererKind::Software},
        {"", std::nullopt},           {"soft", std::nullopt},     {"gpu ", std::nullopt},
        {"opengl", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRendererKind(c.text), c.kind) << "'" << c.text << "'";
}

TEST(RendererChoice, TellsSoftwareGlFromAGpuByItsName) {
    struct Case {
        const char* name;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Software Rasterizer", true},
        {"SwiftShader Device (Subzero)", true},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (polaris10, LLVM 15.0.6, DRM 3.49)", false},  // LLVM here compiles shaders for a GPU
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareGlName(c.name), c.software) << c.name;
}

TEST(RendererChoice, MesasSoftwareSwitchMeansSoftwareGlOnly) {
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    EXPECT_TRUE(onlySoftwareGl(nullptr));
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "0", 1);
    ::setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    EXPECT_TRUE(onlySoftwareGl(nullptr));
    ::unsetenv("GALLIUM_DRIVER");
    // Nothing forced and no window to ask about: GL is left to decide.
    EXPECT_FALSE(onlySoftwareGl(nullptr));
    ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
}
