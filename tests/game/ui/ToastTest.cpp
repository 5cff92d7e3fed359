// The toast: up within its fade-in, held, gone after its fade-out; a new
// message while it shows keeps it up for a whole hold; the M key's toast.
#include "engine/input/Input.hpp"
#include "engine/ui/Text.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/Toast.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::Toast;

class ToastTest : public ScreensTest {
protected:
    static Toast& toast() { return *Toast::instance; }
};

TEST_F(ToastTest, ShowsHoldsAndGoes) {
    start(2);
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_FLOAT_EQ(toast().alpha(), 0);
    Toast::Show("Snapshot saved");
    EXPECT_EQ(toast().label->text, "Snapshot saved");
    wait(Toast::kFadeIn + 0.05);
    EXPECT_FLOAT_EQ(toast().alpha(), 1);
    wait(Toast::kHold / 2);
    Toast::Show("Sound off");  // replaces the text, and the hold starts again
    EXPECT_EQ(toast().label->text, "Sound off");
    wait(Toast::kHold * 0.9);
    EXPECT_FLOAT_EQ(toast().alpha(), 1) << "held anew for the second message";
    wait(Toast::kHold * 0.1 + Toast::kFadeOut + 0.1);
    EXPECT_FLOAT_EQ(toast().alpha(), 0);
    EXPECT_FALSE(toast().showing());
    EXPECT_EQ(count("toast: Sound off"), 1);
}

TEST_F(ToastTest, TheSoundKeySwitchesTheSoundAndSaysSo) {
    start(2);
    auto* sm = game::SoundManager::instance;
    ASSERT_NE(sm, nullptr);
    const bool before = sm->SoundEnable();
    fr::Input::injectKey(fr::Key::M, true);
    frtest::steps(1);
    fr::Input::injectKey(fr::Key::M, false);
    frtest::steps(1);
    EXPECT_EQ(sm->SoundEnable(), !before);
    EXPECT_EQ(toast().label->text, before ? "Sound off" : "Sound on");
}

}  // namespace
}  // namespace screenstest
