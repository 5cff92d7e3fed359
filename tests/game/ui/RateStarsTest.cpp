// The rate popup's stars: a tap lights the stars up to the one tapped, they
// start unlit at every opening, and the rate button rates whatever they show.
#include "engine/ui/Image.hpp"
#include "game/ui/RateStars.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

class RateStarsTest : public ScreensTest {
protected:
    static game::RateStars& stars() {
        return *fr::World::get().Find("UICanvas/RatePopup/Container/Stars")->GetComponent<game::RateStars>();
    }
    static int litCount() {
        int n = 0;
        for (fr::Image* s : stars().stars) n += s->sprite == stars().litSprite;
        return n;
    }
    static game::RatePopup& popup() { return *game::RateController::instance->ratePopup; }
};

TEST_F(RateStarsTest, ATapLightsTheStarsUpToIt) {
    start(2);
    popup().OnOpen();
    wait(0.6);
    ASSERT_EQ(stars().stars.size(), 5u);
    EXPECT_EQ(litCount(), 0) << "unlit when the popup opens";
    for (int tapped : {2, 4, 0, 3}) {
        // As a tap on the star does: its click binding.
        stars().stars[size_t(tapped)]->gameObject()->Invoke("click");
        EXPECT_EQ(litCount(), tapped + 1) << "tapped star " << tapped;
        EXPECT_EQ(stars().lit(), tapped + 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(stars().stars[size_t(i)]->sprite == stars().litSprite, i <= tapped) << "star " << i;
    }
    popup().OnClose();
    popup().OnOpen();
    EXPECT_EQ(litCount(), 0) << "unlit again at the next opening";
    stars().stars[1]->gameObject()->Invoke("click");
    popup().OnRateButtonClick();
    EXPECT_TRUE(game::RateController::HasRate());
    EXPECT_EQ(opened.size(), 1u) << "the store page opens";
    EXPECT_FALSE(popup().isOpen());
}

}  // namespace
}  // namespace screenstest
