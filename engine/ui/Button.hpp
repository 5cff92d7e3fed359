#pragma once
// A pressable control: the event system calls setPressed() while a pointer
// holds it and click() on a click; the object's own "click" binding is
// invoked by the event system separately. The look tints the whole subtree:
// darker while pressed, grey and half transparent when not interactable.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/DrawContext.hpp"

namespace fr {

class Button : public Component, public SubtreeEffect {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};
    std::vector<std::function<void()>> onClick;

    // Interactable, enabled, active, and no canvas group above says otherwise.
    bool IsInteractable() const;
    void setPressed(bool pressed) { pressed_ = pressed; }
    bool pressed() const { return pressed_; }
    // Runs onClick when interactable.
    void click();

    void enterSubtree(DrawContext& ctx, const Affine& world) override;
    void exitSubtree(DrawContext& ctx) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace fr
