#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Events.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawContext.hpp"
#include "engine/render/Prewarm.hpp"
#include "engine/render/RendererChoice.hpp"
#include "engine/render/TextureId.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/WindowSize.hpp"

namespace fr::render {

namespace {

// Who lays the screen out before a frame is drawn: filled as the program
// starts, so a test's reset keeps it.
struct LayoutHooks {
    static constexpr bool kKeptOnReset = true;
    std::vector<std::function<void()>> hooks;
};
std::vector<std::function<void()>>& layoutHooks() { return Engine::state<LayoutHooks>().hooks; }

const Color kDefaultBackground{0.96f, 0.93f, 0.86f, 1};

Uint8 byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Real time in seconds, for the frame pace.
double secondsNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Events of a player: the frame rate is full while they come.
bool isInput(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
        case SDL_MULTIGESTURE:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_WINDOWEVENT:
            return true;
        default:
            return false;
    }
}

bool parseShot(const std::string& arg, long& frame, std::string& path) {
    auto colon = arg.find(':');
    if (colon == std::string::npos || colon + 1 >= arg.size()) return false;
    path = arg.substr(colon + 1);
    return cli::toInt(arg.substr(0, colon), frame) && frame >= 0;
}

FR_OPTION("--screenshot", "F:PATH", "write a PNG of frame F (repeatable)", true, false, [](const std::string& arg) {
    long frame = 0;
    std::string path;
    if (!parseShot(arg, frame, path)) return std::string("expected FRAME:PATH (a frame number from 0)");
    return cli::folderExists(path);
});

// A hidden subtree marked to be kept ready is walked by the prefetch walk
// alone, as if it were shown.
bool warmsHere(GameObject* go, const DrawContext& ctx) {
    if (!ctx.prefetchOnly || ctx.warming) return false;
    auto* w = go->GetComponent<Prewarm>();
    return w && w->enabled();
}

void drawTree(GameObject* go, const Affine& parentWorld, DrawContext& ctx, int mask) {
    if (go->destroying()) return;
    const bool warmFromHere = !go->activeSelf() && warmsHere(go, ctx);
    if (!go->activeSelf() && !ctx.warming && !warmFromHere) return;
    if (warmFromHere) ctx.warming = true;
    const Transform& t = go->transform();
    Vec3 scale = t.localScale();
    if (ctx.warming) {
        // Hidden things are often folded to scale 0 and grow in when shown.
        if (scale.x == 0) scale.x = 1;
        if (scale.y == 0) scale.y = 1;
    }
    Affine world = parentWorld * Affine::trs(t.localPosition(), t.localRotation(), scale);
    const auto& comps = go->components();
    // Tints and clips apply in both walks: the prefetch walk judges occlusion with them.
    int entered = 0;
    SubtreeEffect* effects[8];
    for (auto& c : comps) {
        if (!c->enabled() || c->destroying()) continue;
        if (auto* e = dynamic_cast<SubtreeEffect*>(c.get()); e && entered < 8) {
            e->enterSubtree(ctx, world);
            effects[entered++] = e;
        }
    }
    if (mask & (1 << (go->layer & 31)))
        for (auto& c : comps) {
            if (!c->enabled() || c->destroying()) continue;
            auto* d = dynamic_cast<Drawable*>(c.get());
            if (!d) continue;
            if (ctx.warming) {
                d->prefetch(ctx, world);  // not drawn: no number of its own
                continue;
            }
            ++ctx.sequence;
            if (ctx.prefetchOnly) d->prefetch(ctx, world);
            else if (ctx.sequence >= ctx.drawFrom) d->draw(ctx, world);
        }
    // Children may be added while drawing (never expected, but stay safe): index loop.
    for (size_t i = 0; i < go->children().size(); ++i) drawTree(go->children()[i].get(), world, ctx, mask);
    while (entered > 0) effects[--entered]->exitSubtree(ctx);
    if (warmFromHere) ctx.warming = false;
}

}  // namespace

void addLayoutHook(std::function<void()> hook) { layoutHooks().push_back(std::move(hook)); }
void runLayoutHooks() {
    for (auto& h : layoutHooks()) h();
}

// The renderer of the run, held by the engine's owner until shutdown.
Renderer& Renderer::get() { return Engine::kept<Renderer>(); }

bool Renderer::start(bool headless) {
    if (sdl_) return true;
    headless_ = headless;
    if (headless) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::err("video: ", SDL_GetError());
        return false;
    }
    if (!TTF_WasInit() && TTF_Init() != 0) log::err("fonts: ", TTF_GetError());

    if (headless) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, Screen::kReferenceWidth, Screen::kReferenceHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        soft::setScreenSurface(sdl_, surface_);
        Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1280, 1280};
        const windowsize::Placement place = windowsize::initial(usable.w, usable.h);
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (place.maximised) flags |= SDL_WINDOW_MAXIMIZED;
        window_ = SDL_CreateWindow("Fennrig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, place.width, place.height, flags);
        if (!window_) {
            log::err("window: ", SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window_, 180, 320);
        createWindowRenderer();
    }
    if (!sdl_) {
        log::err("renderer: ", SDL_GetError());
        stop();
        return false;
    }
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    setCurrentRenderer(sdl_);
    setRepeatable(headless);
    syncScreenSize();

    // Every frame drawn whole: the reference that redrawing only the changed
    // parts must match.
    const char* full = std::getenv("FENNRIG_FULL_REDRAW");
    fullRedraw_ = full && *full && std::string(full) != "0";
    damage_.invalidate();
    shots_.clear();
    for (const auto& arg : cli::args().all("--screenshot")) {
        Shot s;
        if (parseShot(arg, s.frame, s.path)) shots_.push_back(s);
        else log::err("--screenshot ", arg, ": expected FRAME:PATH");
    }
    listener_ = events::addListener([this](const SDL_Event& e) { onEvent(e); });
    // Anything drawn in the last few frames may go on changing.
    static const bool busyCheck = [this] {
        app::addBusyCheck([this] { return sdl_ && (exposed_ || Time::frameCount() <= lastDrawn_ + 3); });
        return true;
    }();
    (void)busyCheck;
    if (!headless) {
        pace_ = FramePace{};
        pace_.noteInput(secondsNow());
        app::setFramePace([this] { return pace_.interval(secondsNow()); });
    }
    World::get().addModule(this);
    return true;
}

void Renderer::createWindowRenderer() {
    const RendererKind kind = requestedRenderer();
    bool software = kind == RendererKind::Software || (kind == RendererKind::Auto && onlySoftwareGl(window_));
    if (!software) {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        std::string gl = glRendererName(sdl_);
        if (sdl_ && kind == RendererKind::Auto && isSoftwareGlName(gl)) {
            log::info("renderer: ", gl, " is a software GL; drawing in software instead");
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
    }
    if (!sdl_) {
        // The window's own surface (shared memory on X), not a GL texture
        // that SDL would otherwise put behind it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (sdl_) soft::setScreenWindow(sdl_, window_);
    }
    SDL_RendererInfo info;
    if (sdl_ && SDL_GetRendererInfo(sdl_, &info) == 0) log::info("renderer: ", info.name);
}

void Renderer::stop() {
    if (window_) app::setFramePace(nullptr);
    windowsize::save(window_);
    reportMissedShots();
    World::get().removeModule(this);
    if (listener_) events::removeListener(listener_);
    listener_ = 0;
    for (auto& t : targets_) SDL_DestroyTexture(t.texture);
    targets_.clear();
    closeFonts();
    setCurrentRenderer(nullptr);
    soft::setScreenSurface(nullptr, nullptr);
    soft::release();  // the scratch is a texture of this renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    sdl_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void Renderer::syncScreenSize() {
    if (headless_ || !sdl_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(sdl_, &w, &h) == 0 && w > 0 && h > 0) Screen::setWindow(w, h);
}

void Renderer::toggleFullscreen() {
    if (!window_) return;
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    syncScreenSize();
}

void Renderer::onEvent(const SDL_Event& e) {
    if (isInput(e)) pace_.noteInput(secondsNow());
    switch (e.type) {
        case SDL_QUIT:
            app::quit();
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
            break;
        // A phone sends the app to the background, and may end it there
        // without another word: the game pauses and its progress is written.
        case SDL_APP_WILLENTERBACKGROUND:
            World::get().pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            World::get().pause(false);
            break;
        case SDL_APP_TERMINATING:
            World::get().pause(true);
            app::quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    syncScreenSize();
                    windowsize::noteResize(window_);
                    damage_.invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    // What the window shows was lost: shown again from the
                    // screen surface, or, on a GPU, drawn again.
                    exposed_ = true;
                    if (!soft::screenSurface(sdl_)) damage_.invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    World::get().pause(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    World::get().pause(false);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    app::quit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void Renderer::beginFrame() {
    events::poll();
    runLayoutHooks();
}

void Renderer::render() { drawFrame(); }

void Renderer::endFrame() {
    if (!sdl_) return;
    takeScreenshots();
    present();
    std::uint64_t frame = Time::frameCount();
    trimTextureCache(frame);
    trimTextCache(frame);
}

void Renderer::takeScreenshots() {
    long frame = long(Time::frameCount());
    for (auto& s : shots_) {
        if (s.frame != frame) continue;
        s.taken = true;
        Pixels p = ReadPixels(nullptr);
        if (WritePng(s.path, p)) log::info("screenshot ", s.path, " (frame ", frame, ")");
        else app::setExitCode(1);
    }
}

// A screenshot asked for a frame the run never drew is a failed run, not a
// quiet one: frames count from 0, so --frames 60 draws frames 0 to 59.
void Renderer::reportMissedShots() {
    const long drawn = long(Time::frameCount());
    const std::string reach = drawn > 0 ? "the run drew frames 0 to " + std::to_string(drawn - 1) : "the run drew no frame";
    for (const auto& s : shots_) {
        if (s.taken) continue;
        log::err("--screenshot ", s.frame, ":", s.path, ": ", reach, "; ", s.path, " was not written");
        app::setExitCode(1);
    }
    shots_.clear();
}

SDL_Texture* Renderer::targetOf(Camera* cam) {
    // Forget targets of cameras that are gone.
    const auto& live = Camera::all();
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (std::find(live.begin(), live.end(), it->camera) == live.end() && it->camera != cam) {
            SDL_DestroyTexture(it->texture);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    int w = cam->pixelWidth(), h = cam->pixelHeight();
    for (auto& t : targets_) {
        if (t.camera != cam) continue;
        if (t.w == w && t.h == h) return t.texture;
        SDL_DestroyTexture(t.texture);
        t.texture = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        t.w = w;
        t.h = h;
        return t.texture;
    }
    SDL_Texture* tex = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex) {
        log::err("off-screen target ", w, "x", h, ": ", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    targets_.push_back({cam, tex, w, h});
    return tex;
}

bool Renderer::beginCamera(Camera* cam, DrawContext& ctx) {
    if (!sdl_ || !cam) return false;
    SDL_Texture* target = nullptr;
    if (cam->offscreen) {
        target = targetOf(cam);
        if (!target) return false;
    }
    SDL_SetRenderTarget(sdl_, target);
    SDL_RenderSetClipRect(sdl_, nullptr);
    ctx.sdl = sdl_;
    ctx.camera = cam;
    // A screen camera draws into the game's area of the window.
    const bool screen = !cam->offscreen;
    ctx.targetWidth = screen ? Screen::windowWidth() : cam->pixelWidth();
    ctx.targetHeight = screen ? Screen::windowHeight() : cam->pixelHeight();
    const float x0 = screen ? float(Screen::originX()) : 0, y0 = screen ? float(Screen::originY()) : 0;
    float k = 1.0f / cam->worldPerPixel();
    Vec3 c = cam->transform().position();
    ctx.worldToPixel = Affine{};
    ctx.worldToPixel.a = k;
    ctx.worldToPixel.d = -k;
    ctx.worldToPixel.tx = x0 + float(cam->pixelWidth()) / 2 - c.x * k;
    ctx.worldToPixel.ty = y0 + float(cam->pixelHeight()) / 2 + c.y * k;
    return true;
}

void Renderer::walkCamera(Camera* cam, DrawContext& ctx, bool prefetch) {
    ctx.prefetchOnly = prefetch;
    const auto& roots = World::get().roots();
    for (size_t i = 0; i < roots.size(); ++i) drawTree(roots[i].get(), Affine{}, ctx, cam->cullingMask);
    SDL_RenderSetClipRect(sdl_, nullptr);
}

void Renderer::clearCamera(Camera* cam, DrawList* list) {
    if (!cam->clearBackground) return;
    Color b = cam->backgroundColor;
    SDL_Color c{byte(b.r), byte(b.g), byte(b.b), byte(b.a)};
    if (list) {
        list->addClear(c);
        return;
    }
    SDL_SetRenderDrawColor(sdl_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(sdl_);
}

void Renderer::drawCamera(Camera* cam) {
    DrawContext ctx;
    if (!beginCamera(cam, ctx)) return;
    // Drawn outside the frame's list: the next frame is drawn whole.
    if (!cam->offscreen) damage_.invalidate();
    clearCamera(cam);
    // New pictures of this frame are rasterised together before drawing.
    walkCamera(cam, ctx, true);
    rasterisePending();
    ctx.sequence = 0;
    walkCamera(cam, ctx, false);
    SDL_SetRenderTarget(sdl_, nullptr);
    if (cam->offscreen) textureChanged(targetOf(cam));
}

void Renderer::drawFrame() {
    if (!sdl_) return;
    runLayoutHooks();
    std::vector<Camera*> cams = Camera::all();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        if (a->offscreen != b->offscreen) return a->offscreen;  // targets first: the screen may show them
        return a->depth < b->depth;
    });
    std::vector<Camera*> screen;
    for (Camera* cam : cams) {
        if (cam->offscreen) drawCamera(cam);
        else screen.push_back(cam);
    }
    // The screen's cameras are walked as one sequence, so that a full-screen
    // opaque picture (a menu's backdrop) hides the cameras drawn before it.
    struct Pass {
        Camera* cam;
        DrawContext ctx;
        int first = 0;  // its first drawable's number
    };
    std::vector<Pass> passes;
    int sequence = 0, occluder = -1;
    for (Camera* cam : screen) {
        Pass p{cam, {}, sequence + 1};
        if (!beginCamera(cam, p.ctx)) continue;
        p.ctx.sequence = sequence;
        p.ctx.occluder = occluder;
        p.ctx.findOccluders = true;
        walkCamera(cam, p.ctx, true);
        sequence = p.ctx.sequence;
        occluder = p.ctx.occluder;
        passes.push_back(std::move(p));
    }
    makeWarmTexts(!rasterisePending());
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderSetClipRect(sdl_, nullptr);
    // The frame is recorded, compared with the last one, and drawn where it changed.
    // The list covers the whole window: the game's area and its letterbox.
    frame_.begin(Screen::windowWidth(), Screen::windowHeight(), sdl_);
    if (occluder < 0) frame_.addClear({byte(kDefaultBackground.r), byte(kDefaultBackground.g), byte(kDefaultBackground.b), 255});
    for (Pass& p : passes) {
        if (p.ctx.sequence < occluder) continue;  // wholly hidden
        beginCamera(p.cam, p.ctx);
        p.ctx.list = &frame_;
        if (p.first > occluder) clearCamera(p.cam, &frame_);
        p.ctx.sequence = p.first - 1;
        p.ctx.drawFrom = occluder;
        walkCamera(p.cam, p.ctx, false);
    }
    SDL_SetRenderTarget(sdl_, nullptr);
    addLetterbox(frame_);
    drawRecorded();
}

// Over everything: what slides in from beyond the game's area stays unseen.
void Renderer::addLetterbox(DrawList& list) {
    Camera* cam = Camera::main();
    const Color b = cam ? cam->backgroundColor : kDefaultBackground;
    for (const SDL_Rect& bar : letterboxBars()) {
        DrawOp op;
        op.color = {byte(b.r), byte(b.g), byte(b.b), 255};
        op.rect = {float(bar.x), float(bar.y), float(bar.w), float(bar.h)};  // already in window pixels
        list.addQuad(op);
    }
}

std::vector<SDL_Rect> letterboxBars() {
    std::vector<SDL_Rect> bars;
    const int ww = Screen::windowWidth(), wh = Screen::windowHeight();
    const int x = Screen::originX(), y = Screen::originY(), w = Screen::width(), h = Screen::height();
    if (x > 0) bars.push_back({0, 0, x, wh});
    if (x + w < ww) bars.push_back({x + w, 0, ww - x - w, wh});
    if (y > 0) bars.push_back({x, 0, w, y});
    if (y + h < wh) bars.push_back({x, y + h, w, wh - y - h});
    return bars;
}

void Renderer::drawRecorded() {
    // A screen that keeps its pixels between frames (the software renderer's)
    // is redrawn only where it changed; another is drawn whole when anything did.
    const bool keeps = soft::screenSurface(sdl_) != nullptr;
    const long frame = long(Time::frameCount());
    bool shotDue = std::any_of(shots_.begin(), shots_.end(), [frame](const Shot& s) { return s.frame == frame; });
    if (fullRedraw_ || (!keeps && shotDue)) damage_.invalidate();
    const auto& changed = damage_.update(frame_);
    const double screenArea = double(frame_.width()) * double(frame_.height());
    if (window_ && screenArea > 0) pace_.noteFrame(secondsNow(), double(damage_.area()) / screenArea);
    presented_.clear();
    // Headless runs keep no backdrop: their frames are timed, not idle, and
    // its screen-sized copy would only add to their memory.
    if (keeps && window_) backdrop_.note(frame_);
    else backdrop_.drop();
    if (changed.empty()) return;
    if (!keeps || damage_.area() * 2 > std::int64_t(frame_.width()) * frame_.height()) {
        frame_.run(sdl_);
        presented_.push_back({0, 0, frame_.width(), frame_.height()});
        stats().pixelsRedrawn += std::uint64_t(frame_.width()) * std::uint64_t(frame_.height());
    } else {
        redrawParts(changed);
        presented_ = changed;
        stats().pixelsRedrawn += std::uint64_t(damage_.area());
    }
    ++stats().framesDrawn;
    lastDrawn_ = Time::frameCount();
}

// Only the changed parts of a screen that keeps its pixels. Once the first
// operations have stayed the same for a while, the frame is drawn whole once,
// keeping the pixels they leave; a changed part then starts from those.
void Renderer::redrawParts(const std::vector<SDL_Rect>& changed) {
    SDL_Surface* screen = soft::screenSurface(sdl_);
    const size_t count = frame_.ops().size();
    if (const size_t first = backdrop_.wanted(); first > 0) {
        // Drawn whole, the pixels outside the changed parts come out as they were.
        frame_.runRange(sdl_, nullptr, 0, first);
        SDL_RenderFlush(sdl_);
        backdrop_.keep(screen, frame_, first);
        frame_.runRange(sdl_, nullptr, first, count);
        return;
    }
    const size_t held = backdrop_.held();
    for (const SDL_Rect& r : changed) {
        const size_t from = frame_.firstShown(sdl_, r);
        if (from < held) {
            SDL_RenderFlush(sdl_);
            if (backdrop_.restore(screen, r)) {
                frame_.runRange(sdl_, &r, held, count);
                continue;
            }
        }
        frame_.runRange(sdl_, &r, from, count);
    }
}

void Renderer::present() {
    if (!window_) return;
    if (soft::screenSurface(sdl_)) {
        SDL_RenderFlush(sdl_);
        if (exposed_) SDL_UpdateWindowSurface(window_);
        else if (!presented_.empty()) SDL_UpdateWindowSurfaceRects(window_, presented_.data(), int(presented_.size()));
    } else if (!presented_.empty()) {
        SDL_RenderPresent(sdl_);
    }
    exposed_ = false;
}

Pixels ReadPixels(Camera* cam, PixelRect rect) {
    Pixels out;
    Renderer& r = Renderer::get();
    SDL_Renderer* sdl = r.sdl();
    if (!sdl) return out;
    SDL_Texture* target = nullptr;
    int tw = 0, th = 0;
    if (cam && cam->offscreen) {
        target = r.targetOf(cam);
        if (!target) return out;
        SDL_QueryTexture(target, nullptr, nullptr, &tw, &th);
    }
    SDL_SetRenderTarget(sdl, target);
    if (!target) SDL_GetRendererOutputSize(sdl, &tw, &th);
    SDL_Rect area{0, 0, tw, th};
    if (rect.w > 0 && rect.h > 0) {
        SDL_Rect want{rect.x, rect.y, rect.w, rect.h};
        if (!SDL_IntersectRect(&want, &area, &area)) {
            SDL_SetRenderTarget(sdl, nullptr);
            return out;
        }
    }
    out.width = area.w;
    out.height = area.h;
    out.rgba.resize(std::size_t(area.w) * area.h * 4);
    if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), area.w * 4) != 0) {
        log::err("read pixels: ", SDL_GetError());
        out = {};
    }
    SDL_SetRenderTarget(sdl, nullptr);
    return out;
}

FR_SERVICE(
    "render", 20, [] { return Renderer::get().start(app::headless()); }, [] { Renderer::get().stop(); });

}  // namespace fr::render

namespace fr {
void Camera::Render() { render::Renderer::get().drawCamera(this); }
}  // namespace fr
