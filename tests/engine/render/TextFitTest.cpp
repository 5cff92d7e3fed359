// Texts shrink to fit their boxes: the level number on its plate, long
// titles that wrap, and texts that already fit or have no box keep their size.
#include <gtest/gtest.h>

#include "engine/render/TextCache.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextFit.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace fr;

class TextFitTest : public test::RenderTest {};

TEST_F(TextFitTest, TheLevelNumberShrinksToItsPlate) {
    ASSERT_TRUE(render::fontsReady());
    // The plate's inner pill, as the gameplay bar lays it out.
    const float w = 184, h = 54, size = 40;
    float last = size;
    for (const char* name : {"LEVEL 1", "LEVEL 10", "LEVEL 101"}) {
        SCOPED_TRACE(name);
        float fitted = textfit::fittedSize(name, true, size, w, h, true);
        EXPECT_LE(fitted, last) << "a longer name is never larger";
        EXPECT_GE(fitted, size * textfit::kMinShare);
        textfit::Extent e = textfit::measure(name, true, fitted, w, true);
        EXPECT_LE(e.width, w);
        EXPECT_LE(e.height, h);
        EXPECT_EQ(e.lines, 1) << "the number never wraps under the word";
        last = fitted;
    }
    EXPECT_LT(last, size) << "\"LEVEL 101\" does not fit at the full size";
    EXPECT_GT(textfit::measure("LEVEL 101", true, size, w, false).width, w) << "the case needs a text too wide";
}

TEST_F(TextFitTest, CasesOfFitting) {
    struct Case {
        const char* text;
        float size, w, h;
        bool wrap, shrinks;
        int lines;
    };
    const Case cases[] = {
        {"So Good", 50, 420, 104, true, false, 1},            // fits: as asked
        {"Righteous Distress", 50, 420, 104, true, true, 2},  // two lines, a little smaller
        {"Amazing !", 42, 470, 100, false, false, 1},
        {"Righteous Distress", 42, 300, 60, false, true, 1},  // no wrapping: narrower
        {"Anything at all", 40, 0, 0, true, false, 1},        // no box: as asked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float fitted = textfit::fittedSize(c.text, true, c.size, c.w, c.h, c.wrap);
        EXPECT_EQ(fitted < c.size, c.shrinks) << fitted;
        if (c.w <= 0) continue;
        textfit::Extent e = textfit::measure(c.text, true, fitted, c.w, c.wrap);
        EXPECT_LE(e.width, c.w);
        EXPECT_LE(e.height, c.h);
        EXPECT_EQ(e.lines, c.lines);
    }
}

TEST_F(TextFitTest, ATextComponentDrawsAtItsFittedSizeUnlessToldNotTo) {
    GameObject* go = GameObject::Create("Label");
    go->transform().setRect({{184, 54}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    auto* t = go->AddComponent<Text>();
    t->bold = true;
    t->fontSize = 40;
    t->text = "LEVEL 101";
    EXPECT_LT(t->fittedFontSize(), 40);
    t->text = "L1";
    EXPECT_FLOAT_EQ(t->fittedFontSize(), 40) << "a new text is fitted anew";
    t->text = "LEVEL 101";
    t->bestFit = false;
    EXPECT_FLOAT_EQ(t->fittedFontSize(), 40);
}
