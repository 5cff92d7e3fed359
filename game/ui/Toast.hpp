#pragma once
// A short message over the game (where a snapshot went, the sound switched
// by a key): it fades in near the bottom of the screen, stays a moment and
// fades out. A new message replaces the one on show.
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
    bool showing() const { return time_ < kFadeIn + kHold + kFadeOut; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void show(const std::string& text);
    void apply();
    std::string text_;
    float time_ = kFadeIn + kHold + kFadeOut;
};

}  // namespace game
