// SVG frames: the root's size and viewBox are read without parsing the document.
#include <gtest/gtest.h>

#include "engine/render/SvgFrame.hpp"

using fr::render::readSvgFrame;

// Runs a table of SVG texts through readSvgFrame, each row pairing a text with whether a frame
// should come back and at what size. Accepted rows take the size from the root's width and height
// when given, otherwise from the viewBox. A failure prints the SVG itself, which identifies the
// row.
TEST(SvgFrame, ReadsThePlainFormAndRefusesTheRest) {
    struct Case {
        const char* svg;
        bool plain;
        float width, height;
    };
    // A viewBox of 0,0 40 20 alone gives 40 by 20; with 80px by 40px stated as well, those win,
    // both shapes being 2:1.
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 720 1280" width="720" height="1280"></svg>)", true, 720, 1280},
        {R"(<?xml version="1.0"?><!-- art --><svg viewBox='0,0 40 20'></svg>)", true, 40, 20},
        {R"(<svg width="80px" height="40px" viewBox="10 10 40 20"/>)", true, 80, 40},
        {R"(<svg width="50%" height="40" viewBox="0 0 40 20"></svg>)", false, 0, 0},
        {R"(<svg width="80" height="80" viewBox="0 0 40 20"></svg>)", false, 0, 0},  // another aspect
        {R"(<svg width="80" viewBox="0 0 40 20"></svg>)", false, 0, 0},              // half a size
        {R"(<svg viewBox="0 0 40 20" preserveAspectRatio="none"></svg>)", false, 0, 0},
        {R"(<svg width="40" height="20"></svg>)", false, 0, 0},  // no viewBox
        {R"(<svg viewBox="0 0 0 20"></svg>)", false, 0, 0},
        {R"(<svgx viewBox="0 0 40 20"></svgx>)", false, 0, 0},
        {R"(<svg viewBox="0 0 40 20)", false, 0, 0},  // cut short
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto f = readSvgFrame(c.svg);
        ASSERT_EQ(f.has_value(), c.plain) << c.svg;
        if (!f) continue;
        EXPECT_FLOAT_EQ(f->width, c.width) << c.svg;
        EXPECT_FLOAT_EQ(f->height, c.height) << c.svg;
    }
}
