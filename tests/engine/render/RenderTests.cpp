#include <SDL.h>

#include <cstdint>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "RenderFixture.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/render/Pixels.hpp"
#include "engine/render/Prewarm.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SvgRaster.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectMask.hpp"
#include "engine/ui/Text.hpp"

namespace fr::test {
namespace {

// ---- canvas scaler ----

struct ScalerCase {
    Vec2 screen;
    float match;
    Vec2 canvas;
};

TEST(CanvasScaler, MatchesWidthOrHeightAtPhoneAspects) {
    const ScalerCase cases[] = {
        {{640, 1280}, 0, {720, 1440}},     {{640, 1280}, 1, {640, 1280}},  // 0.5
        {{720, 1280}, 0, {720, 1280}},     {{720, 1280}, 1, {720, 1280}},  // 0.5625
        {{1080, 1920}, 0.5f, {720, 1280}},                                 // 0.5625 at another size
        {{960, 1280}, 0, {720, 960}},      {{960, 1280}, 1, {960, 1280}},  // 0.75
        {{480, 640}, 1, {960, 1280}},                                      // 0.75, half the pixels
    };
    CanvasScaler s;
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        Vec2 got = s.CanvasSizeFor(c.screen);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A halfway match averages in log space: the canvas keeps the reference
    // area, sqrt(640 * 720) wide at aspect 0.5.
    s.matchWidthOrHeight = 0.5f;
    Vec2 mid = s.CanvasSizeFor({640, 1280});
    EXPECT_NEAR(mid.x * mid.y, 720.0f * 1280.0f, 2.0f);
    EXPECT_NEAR(mid.x, std::sqrt(640.0f * 720.0f), 0.05f);
}

TEST_F(RenderTest, CanvasFillsTheCameraView) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->transform().setPosition({1, 2, -10});
    auto* go = GameObject::Create("Canvas");
    go->transform().makeRect();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->Layout();
    EXPECT_NEAR(go->transform().size().x, 720, 0.01f);
    EXPECT_NEAR(go->transform().lossyScale().x, 0.01f, 1e-6f);
    EXPECT_NEAR(go->transform().position().x, 1, 1e-5f);

    Screen::setSize(960, 1280);  // aspect 0.75, matching height keeps 1280 canvas units
    canvas->Layout();
    EXPECT_NEAR(go->transform().size().x, 960, 0.01f);
    EXPECT_NEAR(go->transform().size().y, 1280, 0.01f);
    scaler->matchWidthOrHeight = 0;  // keeps 720 wide: the canvas is 960 high, scaled up
    canvas->Layout();
    EXPECT_NEAR(go->transform().size().y, 960, 0.01f);
    EXPECT_NEAR(go->transform().lossyScale().y, 12.8f / 960, 1e-6f);
    Screen::setSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

// ---- drawing ----

class DrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        auto* cam = GameObject::Create("Cam");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
        canvas = GameObject::Create("Canvas");
        canvas->transform().makeRect();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
    }
    Image* image(const std::string& name, Vec2 pos, Vec2 size, Color c, Transform* parent = nullptr) {
        auto* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        go->transform().setSizeDelta(size);
        go->transform().setAnchoredPosition(pos);
        auto* img = go->AddComponent<Image>();
        img->color = c;
        return img;
    }
    // Pixel (x, y) of the screen, origin top-left.
    std::array<int, 4> pixel(int x, int y) {
        render::Pixels p = render::ReadPixels(nullptr, {x, y, 1, 1});
        if (p.empty()) return {-1, -1, -1, -1};
        return {p.rgba[0], p.rgba[1], p.rgba[2], p.rgba[3]};
    }
    GameObject* canvas = nullptr;
};

TEST_F(DrawTest, ImagesTintMaskAndFadeInHierarchyOrder) {
    image("Red", {0, 0}, {200, 200}, {1, 0, 0, 1});
    image("Blue", {50, 0}, {100, 100}, {0, 0, 1, 1});  // later sibling: drawn on top
    auto* mask = image("Mask", {-250, 0}, {100, 100}, {0, 1, 0, 1});
    mask->gameObject()->AddComponent<RectMask>();
    image("Clipped", {0, 0}, {300, 20}, {1, 1, 1, 1}, &mask->transform());
    auto* faded = image("Faded", {250, 0}, {100, 100}, {1, 1, 1, 1});
    faded->gameObject()->AddComponent<CanvasGroup>()->groupAlpha = 0.5f;
    World::get().step(1.0f / 60);

    // Canvas units = pixels at 720x1280; canvas centre = (360, 640).
    EXPECT_EQ(pixel(330, 640), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(420, 640), (std::array<int, 4>{0, 0, 255, 255}));
    EXPECT_EQ(pixel(110, 640)[0], 255);                                // white bar inside the mask
    EXPECT_EQ(pixel(110, 600), (std::array<int, 4>{0, 255, 0, 255}));  // mask's own image
    EXPECT_EQ(pixel(40, 640), (std::array<int, 4>{0, 0, 0, 255}));     // bar clipped outside the mask
    EXPECT_NEAR(pixel(610, 640)[0], 128, 2);                           // half-faded white on black
}

TEST_F(DrawTest, AFullScreenOpaquePictureHidesWhatIsDrawnBeforeIt) {
    image("Under", {0, 0}, {200, 200}, {1, 0, 0, 1});
    auto* cover = image("Cover", {0, 0}, {720, 1280}, {0, 1, 0, 1});
    auto drawsOfOneFrame = [] {
        World::get().step(1.0f / 60);
        auto before = render::stats().drawCalls;
        World::get().step(1.0f / 60);
        return render::stats().drawCalls - before;
    };
    EXPECT_EQ(drawsOfOneFrame(), 1u);
    EXPECT_EQ(pixel(360, 640), (std::array<int, 4>{0, 255, 0, 255}));
    // A cover that lets anything through hides nothing: a faded one, one
    // short of the screen, a picture with transparent pixels.
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    group->groupAlpha = 0.5f;
    EXPECT_EQ(drawsOfOneFrame(), 2u);
    EXPECT_NEAR(pixel(360, 640)[0], 128, 2);
    group->groupAlpha = 1;
    cover->transform().setSizeDelta({720, 1270});
    EXPECT_EQ(drawsOfOneFrame(), 2u);
    cover->transform().setSizeDelta({720, 1280});
    cover->sprite.path = "engine_gallery/star.svg";
    EXPECT_EQ(drawsOfOneFrame(), 2u);
    cover->sprite.path = "art/ui/bg_gameplay.svg";  // opaque art covers like a plain colour
    EXPECT_EQ(drawsOfOneFrame(), 1u);
}

TEST_F(DrawTest, APictureIsKeptWithoutItsClearBordersAndDrawnInPlace) {
    // A full-frame level layer: a small face in a large clear picture.
    const std::string path = "art/levels/level_2/face_happy.svg";
    render::clearTextureCache();
    render::TextureRef t = render::imageTexture(path, 640, 760);
    ASSERT_TRUE(t.texture);
    int tw = 0, th = 0;
    SDL_QueryTexture(t.texture, nullptr, nullptr, &tw, &th);
    EXPECT_EQ(t.width, 640);
    EXPECT_EQ(t.height, 760);
    EXPECT_LT(std::int64_t(tw) * th * 2, 640 * 760) << "the clear borders were kept";
    EXPECT_NEAR((t.right - t.left) * 640, tw, 0.01);
    EXPECT_NEAR((t.bottom - t.top) * 760, th, 0.01);
    EXPECT_FALSE(render::imageTexture(path, 640, 760, true).texture == t.texture);  // whole: a texture of its own

    // Drawn, it lands where the whole picture would: compare with the file
    // rasterised directly and laid over the black background.
    auto* img = image("Face", {0, 0}, {640, 760}, {1, 1, 1, 1});
    img->sprite.path = path;
    World::get().step(1.0f / 60);
    World::get().step(1.0f / 60);
    render::Pixels shot = render::ReadPixels(nullptr, {40, 260, 640, 760});
    ASSERT_EQ(shot.width, 640);
    std::ifstream in(std::string(FENNRIG_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
    auto svg = render::SvgImage::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(svg);
    const auto fit = svg->fit(640, 760);
    SDL_Surface* ref = svg->rasterise(fit, 0, fit.height);
    ASSERT_TRUE(ref);
    int worst = 0;
    for (int y = 0; y < 760; ++y)
        for (int x = 0; x < 640; ++x) {
            const Uint8* a = static_cast<const Uint8*>(ref->pixels) + y * ref->pitch + x * 4;
            const Uint8* b = shot.rgba.data() + (size_t(y) * 640 + size_t(x)) * 4;
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[k] * a[3] / 255 - int(b[k])));
        }
    SDL_FreeSurface(ref);
    EXPECT_LE(worst, 3);
}

TEST_F(DrawTest, MissingImageLogsOnceAndDrawsThePlaceholder) {
    auto* img = image("Broken", {0, 0}, {200, 200}, {0, 0, 0, 1});
    img->sprite.path = "engine_gallery/does_not_exist.svg";
    for (int i = 0; i < 3; ++i) World::get().step(1.0f / 60);
    EXPECT_EQ(errorsMentioning("engine_gallery/does_not_exist.svg"), 1);
    auto p = pixel(360 - 90, 640 - 90);  // a checker square, not the black tint nor the background
    EXPECT_TRUE((p[0] > 200 && p[2] > 150) || (p[0] == p[1] && p[1] == p[2] && p[0] > 80)) << p[0] << "," << p[1] << "," << p[2];
}

TEST_F(DrawTest, SvgRasterisedOncePerDrawnSize) {
    render::clearTextureCache();
    auto before = render::stats().rasterisations;
    auto a = render::imageTexture("engine_gallery/star.svg", 96, 96);
    auto b = render::imageTexture("engine_gallery/star.svg", 96, 96);
    int sameStep = 96 - (render::kSvgSizeStep - 1);  // rounds up to 96 again
    auto c = render::imageTexture("engine_gallery/star.svg", sameStep, sameStep);
    EXPECT_EQ(render::stats().rasterisations - before, 1u);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(a.texture, c.texture);
    EXPECT_FALSE(a.placeholder);
    // A new size first borrows the nearest texture (a size that is being
    // tweened changes every frame). Once it holds still it is rasterised on
    // a worker thread, the nearest serving until that is done.
    auto d = render::imageTexture("engine_gallery/star.svg", 140, 140);
    EXPECT_EQ(d.texture, a.texture);
    EXPECT_EQ(render::stats().rasterisations - before, 1u);
    for (int i = 0; i < 8; ++i) {
        World::get().step(1.0f / 60);
        d = render::imageTexture("engine_gallery/star.svg", 140, 140);
    }
    EXPECT_EQ(d.texture, a.texture) << "rasterised while the size was still changing";
    // Asks for the star at side + i * grow in frame i until another texture serves.
    auto waitForNew = [](render::TextureRef old, int side, int grow) {
        render::TextureRef t = old;
        for (int i = 0; i < 400 && t.texture == old.texture; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            World::get().step(1.0f / 60);
            t = render::imageTexture("engine_gallery/star.svg", side + i * grow, side + i * grow);
        }
        return t;
    };
    d = waitForNew(a, 140, 0);
    EXPECT_NE(d.texture, a.texture);
    EXPECT_EQ(d.width, 140);
    EXPECT_EQ(render::stats().rasterisations - before, 2u);
    // Blown up far beyond the nearest (a popup growing in), a picture is made
    // on a worker thread without waiting for the size to hold still.
    World::get().step(1.0f / 60);
    auto e = render::imageTexture("engine_gallery/star.svg", 300, 300);
    EXPECT_EQ(e.texture, d.texture);
    e = waitForNew(d, 301, 1);
    EXPECT_NE(e.texture, d.texture);
    EXPECT_EQ(e.width, 300);
    EXPECT_EQ(render::stats().rasterisations - before, 3u);

    // A steady frame of an SVG image rasterises nothing after the first.
    auto* img = image("Star", {0, 0}, {150, 150}, {1, 1, 1, 1});
    img->sprite.path = "engine_gallery/star.svg";
    World::get().step(1.0f / 60);
    auto afterFirst = render::stats().rasterisations;
    for (int i = 0; i < 5; ++i) World::get().step(1.0f / 60);
    EXPECT_EQ(render::stats().rasterisations, afterFirst);
}

TEST_F(DrawTest, AnUnseenPictureIsKeptNotMadeAgain) {
    // A pose waiting at alpha 0 is never drawn, yet the frame asks for it.
    render::clearTextureCache();
    auto* img = image("Waiting", {0, 0}, {150, 150}, {1, 1, 1, 0});
    img->sprite.path = "engine_gallery/star.svg";
    World::get().step(1.0f / 60);
    auto made = render::stats().rasterisations;
    for (int i = 0; i < 200; ++i) World::get().step(1.0f / 60);
    EXPECT_EQ(render::stats().rasterisations, made);
    img->color.a = 1;
    World::get().step(1.0f / 60);
    EXPECT_EQ(render::stats().rasterisations, made) << "shown, it was made again";
}

TEST_F(DrawTest, AHiddenPrewarmedPopupHasItsPicturesReadyWhenShown) {
    render::clearTextureCache();
    auto makePopup = [&](const char* name, const char* sprite, bool warm) {
        auto* go = GameObject::Create(name, &canvas->transform());
        go->transform().makeRect();
        if (warm) go->AddComponent<Prewarm>();
        // An opaque full-screen board, folded to scale 0 until it grows in.
        auto* board = image("Board", {0, 0}, {720, 1280}, {1, 1, 1, 1}, &go->transform());
        board->sprite.path = sprite;
        board->transform().setLocalScale({0, 0, 1});
        auto* title = GameObject::Create("Title", &go->transform());
        title->transform().setSizeDelta({600, 100});
        title->AddComponent<Text>()->text = std::string(name) + " popup";
        go->SetActive(false);
        return go;
    };
    image("Below", {0, 0}, {200, 200}, {1, 0, 0, 1});
    GameObject* warm = makePopup("Warm", "engine_gallery/panel.svg", true);
    makePopup("Cold", "engine_gallery/cell.svg", false);
    for (int i = 0; i < 400 && !render::cachedTexture("engine_gallery/panel.svg", 720, 1280).texture; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        World::get().step(1.0f / 60);
    }
    ASSERT_TRUE(render::cachedTexture("engine_gallery/panel.svg", 720, 1280).texture) << "made at its full size";
    EXPECT_FALSE(render::cachedTexture("engine_gallery/cell.svg", 720, 1280).texture)
        << "an unmarked hidden object is left alone";
    // Warming hides nothing and draws nothing.
    auto p = pixel(360, 640);
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[2], 0);
    // Kept while hidden, and shown without rasterising, its text included.
    for (int i = 0; i < 200; ++i) World::get().step(1.0f / 60);
    auto made = render::stats().rasterisations;
    auto texts = render::stats().textRenders;
    warm->SetActive(true);
    warm->transform().GetChild(0)->setLocalScale({1, 1, 1});
    World::get().step(1.0f / 60);
    EXPECT_EQ(render::stats().rasterisations, made);
    EXPECT_EQ(render::stats().textRenders, texts);
    EXPECT_GT(pixel(360, 640)[2], 200) << "the cream board covers the red square";
}

TEST_F(DrawTest, OffscreenCameraReadsBackItsOwnTarget) {
    auto* go = GameObject::Create("Capture");
    auto* cam = go->AddComponent<Camera>();
    cam->offscreen = true;
    cam->targetWidth = 64;
    cam->targetHeight = 32;
    cam->backgroundColor = {0, 1, 0, 1};
    cam->Render();
    render::Pixels p = render::ReadPixels(cam);
    ASSERT_EQ(p.width, 64);
    ASSERT_EQ(p.height, 32);
    EXPECT_EQ(p.at(10, 10)[1], 255);
    EXPECT_EQ(p.at(10, 10)[0], 0);
}

TEST_F(RenderTest, PngWrittenAndReadBack) {
    render::Pixels src;
    src.width = 3;
    src.height = 2;
    src.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 40, 200, 100, 50, 255, 0, 0, 0, 0};
    auto dir = std::filesystem::temp_directory_path() / ("fr_png_" + std::to_string(::getpid()));
    std::string path = (dir / "sub" / "out.png").string();
    ASSERT_TRUE(render::WritePng(path, src));
    render::Pixels back;
    ASSERT_TRUE(render::ReadPng(path, back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, src.rgba);
    // No temporary file left next to it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir / "sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    // A path that cannot be written: false and one error line.
    std::string bad = path + "/inside_a_file.png";
    EXPECT_FALSE(render::WritePng(bad, src));
    EXPECT_EQ(errorsMentioning("inside_a_file.png"), 1);
    std::filesystem::remove_all(dir);
}

// ---- hit tests ----

TEST_F(RenderTest, GraphicsHitTheirWorldRectangle) {
    auto* root = GameObject::Create("Root");
    root->transform().makeRect();
    root->transform().setLocalScale({0.01f, 0.01f, 1});
    auto* go = GameObject::Create("Img", &root->transform());
    go->transform().setSizeDelta({200, 100});
    go->transform().setLocalRotation(90);  // now 100 wide, 200 high in canvas units
    auto* img = go->AddComponent<Image>();
    EXPECT_TRUE(img->acceptsRays());
    EXPECT_TRUE(img->hitTest({0.4f, 0.9f}));
    EXPECT_FALSE(img->hitTest({0.9f, 0.4f}));

    auto* text = go->AddComponent<Text>();
    EXPECT_FALSE(text->acceptsRays());  // texts do not take rays unless asked

    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_FALSE(img->acceptsRays());
    group->blocksRaycasts = true;

    auto* mask = root->AddComponent<RectMask>();  // root rect: 100 x 100 canvas units
    EXPECT_TRUE(img->hitTest({0.4f, 0.4f}));
    EXPECT_FALSE(img->hitTest({0.4f, 0.9f}));  // on the image but clipped away
    mask->setEnabled(false);
    EXPECT_TRUE(img->hitTest({0.4f, 0.9f}));
}

// ---- lines ----

TEST(LineRenderer, ThreePointGeometry) {
    LineRenderer line;
    line.setPositionCount(3);
    line.SetPosition(0, {0, 0});
    line.SetPosition(1, {1, 0});
    line.SetPosition(2, {1, 1});
    line.startWidth = 0.2f;
    line.endWidth = 0.6f;
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(2), Vec3(1, 1));

    const auto& m = line.BuildMesh();
    // Two segment quads (8) and one bevelled joint (a centre and two rim points).
    EXPECT_EQ(m.points.size(), 11u);
    EXPECT_EQ(m.indices.size(), 6u * 2 + 3);
    EXPECT_NEAR(Vec2::distance(m.points[0], m.points[1]), 0.2f, 1e-5f);  // start width
    EXPECT_NEAR(Vec2::distance(m.points[6], m.points[7]), 0.6f, 1e-5f);  // end width
    EXPECT_NEAR(Vec2::distance(m.points[2], m.points[3]), 0.4f, 1e-5f);  // halfway along the length

    line.numCornerVertices = 4;
    line.numCapVertices = 5;
    const auto& r = line.BuildMesh();
    EXPECT_EQ(r.points.size(), 8u + (1 + 4 + 2) + 2 * (1 + 5 + 2));
    for (int i : r.indices) ASSERT_LT(size_t(i), r.points.size());
    // Round caps reach half a width beyond the end points.
    float minX = 0;
    for (auto p : r.points) minX = std::min(minX, p.x);
    EXPECT_NEAR(minX, -0.1f, 1e-4f);

    line.setPositionCount(0);
    EXPECT_TRUE(line.BuildMesh().indices.empty());
}

// A picture that breathes between two sizes: each size is made twice at
// most (the second time marks it as one that comes back), then every return
// is served from the shelf, and each frame shows the same texture pixels as
// a fresh rasterisation of that size would.
TEST_F(DrawTest, SizesAPictureKeepsComingBackToAreNotMadeAgain) {
    render::clearTextureCache();
    auto* img = image("Breathing", {0, 0}, {150, 150}, {1, 1, 1, 1});
    img->sprite.path = "engine_gallery/star.svg";
    auto holdFor = [&](float side, int frames) {
        img->transform().setSizeDelta({side, side});
        for (int i = 0; i < frames; ++i) World::get().step(1.0f / 60);
    };
    const auto before = render::stats().rasterisations;
    for (int cycle = 0; cycle < 3; ++cycle) {
        holdFor(150, 20);
        holdFor(156, 20);
    }
    const auto warmedUp = render::stats().rasterisations;
    EXPECT_LE(warmedUp - before, 4u);
    auto shown = pixel(360 + 20, 640 + 10);
    for (int cycle = 0; cycle < 5; ++cycle) {
        holdFor(150, 20);
        holdFor(156, 20);
    }
    EXPECT_EQ(render::stats().rasterisations, warmedUp) << "a size it came back to was made again";
    EXPECT_EQ(pixel(360 + 20, 640 + 10), shown);
}

}  // namespace
}  // namespace fr::test
