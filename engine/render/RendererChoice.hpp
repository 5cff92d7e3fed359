#pragma once
// Which renderer a window draws with. On a GPU, SDL's accelerated renderer;
// where the only GL is a software rasteriser (no GPU, a virtual X server, a
// remote display), SDL's software renderer, which draws the same frame with
// far less work, memory and start-up than a software GL. `--renderer` or the
// FENNRIG_RENDERER environment variable overrides the choice.
#include <optional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace fr::render {

enum class RendererKind { Auto, Gpu, Software };

// "auto", "gpu" or "software" (any letter case); nothing for anything else.
std::optional<RendererKind> parseRendererKind(const std::string& text);
// The kind asked for: --renderer, else FENNRIG_RENDERER, else Auto. A bad
// environment value logs an error line and counts as Auto.
RendererKind requestedRenderer();

// True when GL on the window's display can only be a software one, judged
// without loading GL: software GL forced by the environment, an X server that
// offers no direct rendering, or a Wayland session with no GPU device.
bool onlySoftwareGl(SDL_Window* window);
// True when a GL renderer string names a software rasteriser ("llvmpipe
// (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer").
bool isSoftwareGlName(const std::string& glRenderer);
// The GL_RENDERER string of an OpenGL-based SDL renderer; empty otherwise.
std::string glRendererName(SDL_Renderer* renderer);

}  // namespace fr::render
