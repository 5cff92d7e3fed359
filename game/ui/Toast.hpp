#pragma once
// A short message over the game (where a snapshot went, the sound switched
// by a key): it fades in above the bottom of the screen, stays a moment and
// fades out, in real time. A new message replaces the one on show. A routine
// runs it, so a frame loop that sleeps while nothing moves still wakes for
// its fade-out.
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class CanvasGroup;
class Text;
}  // namespace fr

namespace game {

class Toast : public fr::Component {
public:
    static inline Toast* instance = nullptr;

    fr::CanvasGroup* group = nullptr;  // the plate and its text; alpha 0 while hidden
    fr::Text* label = nullptr;

    static constexpr float kFadeIn = 0.2f, kHold = 2.6f, kFadeOut = 0.4f;

    // Shows `text` on the scene's toast (logged as well, so a run without one still tells).
    static void Show(const std::string& text);
    const std::string& shown() const { return text_; }
    bool showing() const { return routine_ != 0; }
    float alpha() const;

    void Awake() override;
    void OnDestroy() override;

private:
    void show(const std::string& text);
    fr::Routine run(float from);
    void setAlpha(float a);
    std::string text_;
    fr::RoutineHandle routine_ = 0;
};

}  // namespace game
