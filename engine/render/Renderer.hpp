#pragma once
// The render service: the SDL window (or, headless, a software renderer onto
// an off-screen 720x1280 surface), the frame's drawing, off-screen camera
// targets and `--screenshot F:PATH`.
//
// Drawing: cameras by depth; each draws the active objects of the scene in
// hierarchy order (depth first, siblings in order) whose layer is in its
// culling mask. On each object, SubtreeEffect components (canvas groups,
// buttons, masks) wrap the subtree, then its Drawable components draw.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "engine/core/Module.hpp"
#include "engine/render/Backdrop.hpp"
#include "engine/render/Damage.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/FramePace.hpp"
#include "engine/render/Pixels.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace fr {

class Camera;
struct DrawContext;

namespace render {

class Renderer : public Module {
public:
    static Renderer& get();

    // Opens the window (or the headless target) and joins the world's modules.
    bool start(bool headless);
    void stop();
    bool started() const { return sdl_ != nullptr; }
    bool headless() const { return headless_; }

    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return sdl_; }

    // Draws every camera now (the frame's render step).
    void drawFrame();
    // Draws one camera into its target.
    void drawCamera(Camera* camera);
    // The off-screen target of a camera (made on demand).
    SDL_Texture* targetOf(Camera* camera);

    void toggleFullscreen();

    // Module
    void beginFrame() override;
    void render() override;
    void endFrame() override;

private:
    void createWindowRenderer();
    bool beginCamera(Camera* cam, DrawContext& ctx);  // target and mapping; false when it cannot draw
    void clearCamera(Camera* cam, DrawList* list = nullptr);
    void drawRecorded();
    void redrawParts(const std::vector<SDL_Rect>& changed);
    void present();
    void walkCamera(Camera* cam, DrawContext& ctx, bool prefetch);
    void addLetterbox(DrawList& list);  // the letterbox bars, over the frame
    void onEvent(const SDL_Event& e);
    void syncScreenSize();
    void takeScreenshots();

    bool headless_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    int listener_ = 0;
    struct Target {
        Camera* camera;
        SDL_Texture* texture;
        int w, h;
    };
    std::vector<Target> targets_;
    struct Shot {
        long frame;
        std::string path;
        bool taken = false;
    };
    void reportMissedShots();
    std::vector<Shot> shots_;
    DrawList frame_;                   // this frame's drawing of the screen
    Damage damage_;                    // what it changed
    Backdrop backdrop_;                // a window's still first operations, drawn once
    std::vector<SDL_Rect> presented_;  // the parts of the screen drawn this frame
    bool exposed_ = false;             // the window must be shown again whole
    bool fullRedraw_ = false;          // FENNRIG_FULL_REDRAW: every frame drawn whole
    std::uint64_t lastDrawn_ = 0;      // the last frame that changed the screen
    FramePace pace_;                   // a window's frame rate: full, or ambient
};

// The parts of the window outside the game's area (Screen), in window pixels.
std::vector<SDL_Rect> letterboxBars();

// Called before each frame's input and drawing so that layout (canvas sizes)
// follows the screen.
void addLayoutHook(std::function<void()> hook);
void runLayoutHooks();

}  // namespace render
}  // namespace fr
