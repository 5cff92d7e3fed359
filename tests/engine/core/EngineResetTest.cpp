// Each piece of state the engine holds, left changed by a test, is as after
// start-up once the engine is reset; settings and started devices stay.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/platform/DesktopOpener.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/Http.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/TextureId.hpp"
#include "engine/render/WindowSize.hpp"
#include "engine/ui/Canvas.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace {

using namespace fr;

// An address on this machine that refuses at once: nothing leaves it.
constexpr const char* kLocalAddress = "http://127.0.0.1:9/";

// The braces fix the order: the picks are drawn left to right, so two calls from the same seed
// compare equal.
std::vector<float> picks() { return {Random::value(), Random::value(), Random::value()}; }

// A texture of a software renderer, for its number.
struct SoftTexture {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 4, 4);
    // The renderer draws into the surface and the texture belongs to the renderer, so they go in
    // the reverse of the order they were made.
    ~SoftTexture() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

// A software renderer drawing into a surface of its own, not the screen:
// the fast paths go through their scratch texture.
struct SoftTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ~SoftTarget() {
        render::soft::release();  // the scratch is this renderer's
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    Uint32 pixel(int x, int y) const {
        // SDL may hold drawing commands back in a batch; the flush puts them into the surface
        // before it is read.
        SDL_RenderFlush(renderer);
        return static_cast<const Uint32*>(surface->pixels)[y * 16 + x];
    }
};

http::Response waitFor(const std::shared_ptr<http::Transfer>& t) {
    // Polls up to 1000 times at 10 ms, about ten seconds. A transfer still running then fails the
    // test and yields an empty Response, so the caller is not stuck.
    for (int i = 0; i < 1000 && !t->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(t->done());
    return t->done() ? t->response() : http::Response{};
}

class EngineReset : public frtest::CoreTest {
protected:
    frtest::TempDir dir;
};

// Walks a table of pieces: each is changed, the engine is reset, and the piece is checked before
// the next one starts. Pieces marked as kept must survive the reset, so several of their checks
// also put the earlier value back by hand.
TEST_F(EngineReset, LeavesEveryPieceFreshAndKeepsSettings) {
    std::vector<float> seeded;
    std::uint64_t numberBefore = 0;
    const WorkerPool* pool = nullptr;
    cli::Parsed argsBefore = cli::args();
    const bool headlessBefore = app::headless();
    SoftTarget target;
    const SDL_FRect whole{0, 0, 16, 16};
    // Held through shared pointers, unlike the other locals: the layout hook and the busy check
    // stay registered after this test has returned, and must still have something to count in.
    auto hookRuns = std::make_shared<int>(0);
    auto busyAsked = std::make_shared<int>(0);
    auto busyProbe = std::make_shared<bool>(false);
    SDL_Renderer* engineRenderer = render::currentRenderer();
    SDL_Surface* engineScreen = engineRenderer ? render::soft::screenSurface(engineRenderer) : nullptr;
    const std::string dataDirBefore = Resources::dataDir();
    struct Piece {
        const char* name;
        std::function<void()> change;  // as a test leaves it
        std::function<void()> check;   // after Engine::reset()
    };
    const Piece pieces[] = {
        {"screen area", [] { Screen::setWindow(1000, 900); },
         [] {
             EXPECT_EQ(Screen::width(), Screen::kReferenceWidth);
             EXPECT_EQ(Screen::height(), Screen::kReferenceHeight);
             EXPECT_EQ(Screen::windowWidth(), Screen::kReferenceWidth);
             EXPECT_EQ(Screen::originX(), 0);
             EXPECT_EQ(Screen::originY(), 0);
         }},
        {"noted window size", [] { render::windowsize::initial(1920, 1080); },
         [this] {
             // Nothing noted since: nothing is stored.
             Prefs::open(dir.path());
             ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
             SDL_Window* w = SDL_CreateWindow("reset", 0, 0, 200, 300, SDL_WINDOW_HIDDEN);
             ASSERT_NE(w, nullptr) << SDL_GetError();
             // The store is open at this point, so a size remembered across the reset would be
             // written here and the key would show it.
             render::windowsize::save(w);
             EXPECT_FALSE(Prefs::HasKey(render::windowsize::kWidthKey));
             SDL_DestroyWindow(w);
             SDL_QuitSubSystem(SDL_INIT_VIDEO);
         }},
        {"cameras", [] { GameObject::Create("Camera")->AddComponent<Camera>(); }, [] { EXPECT_TRUE(Camera::all().empty()); }},
        {"canvases", [] { GameObject::Create("Canvas")->AddComponent<Canvas>(); }, [] { EXPECT_TRUE(Canvas::all().empty()); }},
        {"preferences",
         [this] {
             Prefs::open(dir.path());
             Prefs::SetInt("Kept", 4);
         },
         [this] {
             EXPECT_EQ(Prefs::filePath(), "");  // closed
             Prefs::open(dir.path());
             EXPECT_EQ(Prefs::GetInt("Kept"), 4);  // and nothing lost
         }},
        {"HTTP client",
         [] {
             // This request may still be under way when the client shuts down; shutdown() must
             // leave it done by the time it returns. A request made afterwards is done at once,
             // with the error below.
             auto running = http::get(http::Request(kLocalAddress));
             http::shutdown();
             EXPECT_TRUE(running->done());
             auto t = http::get(http::Request(kLocalAddress));
             ASSERT_TRUE(t->done());
             EXPECT_EQ(t->response().error, "the HTTP service has stopped");
         },
         [] { EXPECT_NE(waitFor(http::get(http::Request(kLocalAddress))).error, "the HTTP service has stopped"); }},
        {"random picks",
         [&seeded] {
             // Three picks are drawn after seeding, so if the reset did not start the sequence
             // again, the check would get its fourth to sixth numbers.
             Random::seed(42);
             seeded = picks();
         },
         // The seed is a setting; the picks start again from it.
         [&seeded] { EXPECT_EQ(picks(), seeded); }},
        {"texture numbers (kept)",
         [&numberBefore] {
             // This texture is destroyed as the step returns, and the one in the check may get the
             // same address. A number that followed the address could then repeat, which is why a
             // greater one is asked for.
             SoftTexture t;
             numberBefore = render::textureId(t.texture);
         },
         // A started renderer's textures outlive the reset: their numbers are never given again.
         [&numberBefore] {
             SoftTexture t;
             EXPECT_GT(render::textureId(t.texture), numberBefore);
         }},
        {"opener program (kept)", [] { platform::setOpenerProgram("stand-in-opener"); },
         [] {
             EXPECT_EQ(platform::openerProgram(), "stand-in-opener");
             platform::setOpenerProgram("");
         }},
        {"command-line options (kept)",
         [] {
             cli::Parsed p;
             p.values["--level"] = {"7"};
             cli::setArgs(p);
         },
         [&argsBefore] {
             EXPECT_EQ(cli::args().get("--level"), "7");
             // The options outlive the reset, so the ones from before the test are put back by
             // hand.
             cli::setArgs(argsBefore);
         }},
        {"quit and exit status",
         [] {
             app::quit();
             app::setExitCode(3);
         },
         [] {
             EXPECT_FALSE(app::quitting());
             EXPECT_EQ(app::exitCode(), 0);
         }},
        {"run mode (kept)", [&headlessBefore] { app::setHeadless(!headlessBefore); },
         [&headlessBefore] {
             EXPECT_EQ(app::headless(), !headlessBefore);
             app::setHeadless(headlessBefore);
         }},
        {"layout hooks (kept)", [hookRuns] { render::addLayoutHook([hookRuns] { ++*hookRuns; }); },
         [hookRuns] {
             render::runLayoutHooks();
             // Exactly one: the hook outlived the reset, did not run during it and is not
             // registered twice.
             EXPECT_EQ(*hookRuns, 1);
         }},
        {"busy checks (kept)",
         [busyAsked, busyProbe] {
             *busyProbe = true;
             // The && lets the function count and report busy just while the probe is true. Once
             // the check step clears the probe, the function stays registered but answers false,
             // so it no longer makes the app look busy.
             app::addBusyCheck([busyAsked, busyProbe] { return *busyProbe && ++*busyAsked > 0; });
         },
         // The real-time loop asks them before it sleeps.
         [busyAsked, busyProbe] {
             app::run(1, 0);
             EXPECT_GT(*busyAsked, 0);
             *busyProbe = false;
         }},
        {"blitter's damage area and scratch",
         [&target, &whole] {
             // The fill covers all 16 by 16 pixels but the damage is 4 by 4, so (0, 0) is painted
             // and (8, 8) stays empty. After the reset the same fill must reach both.
             const SDL_Rect corner{0, 0, 4, 4};
             render::soft::setDamage(&corner);
             ASSERT_TRUE(render::soft::fill(target.renderer, whole, {10, 20, 30, 255}));
             ASSERT_NE(target.pixel(0, 0), 0u);
             ASSERT_EQ(target.pixel(8, 8), 0u);  // outside the damage
         },
         // The whole target again, through a scratch made anew.
         [&target, &whole] {
             ASSERT_TRUE(render::soft::fill(target.renderer, whole, {10, 20, 30, 255}));
             EXPECT_EQ(target.pixel(8, 8), target.pixel(0, 0));
         }},
        {"screen target (kept)", [&target] { render::soft::setScreenSurface(target.renderer, target.surface); },
         [&target, engineRenderer, engineScreen] {
             EXPECT_EQ(render::soft::screenSurface(target.renderer), target.surface);
             // The surface set above dies with this test, so the engine's own goes back in before
             // that.
             render::soft::setScreenSurface(engineRenderer, engineScreen);
         }},
        {"audio clips",
         [] {
             Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
             AudioClip* c = AudioClip::Load("audio/click.wav");
             ASSERT_FALSE(c->silent());
             // A source still holds and plays it as the reset comes.
             auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
             source->clip = c;
             // Playing is what decodes the clip; loading alone does not, as the check shows when
             // it loads the same name again and finds it not decoded.
             source->Play();
             EXPECT_TRUE(c->decoded());
             EXPECT_GT(AudioClip::decodedBytes(), 0u);
         },
         // Freed after the source went; loaded again when next named.
         [&dataDirBefore] {
             EXPECT_EQ(AudioClip::decodedBytes(), 0u);
             EXPECT_FALSE(AudioClip::Load("audio/click.wav")->decoded());
             Resources::setDataDir(dataDirBefore);
         }},
        {"worker threads (kept)", [&pool] { pool = &WorkerPool::shared(); },
         [&pool] {
             EXPECT_EQ(&WorkerPool::shared(), pool);
             // The same address alone would not show that the threads still run, so a job is sent
             // through them.
             EXPECT_EQ(WorkerPool::shared().submit([] { return 5; }).get(), 5);
         }},
    };
    for (const Piece& p : pieces) {
        // The trace adds the piece's name to a failure. An ASSERT inside a step leaves just that
        // lambda, so the loop still goes on to the reset, the check and the later pieces.
        SCOPED_TRACE(p.name);
        p.change();
        Engine::reset();
        p.check();
        // Some steps open the preferences in `dir`; closing them here lets the next piece start
        // with a closed store.
        Prefs::close();
    }
}

}  // namespace
