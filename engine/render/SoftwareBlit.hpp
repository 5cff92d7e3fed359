#pragma once
// Fast paths for the software renderer. SDL's software blits are quick only
// for a plain 1:1 copy between pictures of one pixel format; a tinted,
// faded or scaled copy and a translucent fill go through its generic
// per-pixel code, about ten times slower, and a rotated or mirrored picture
// is turned into a new surface on every call or drawn as triangles. Those are
// done here instead, blending four pixels at a time: the exact destination
// pixels are blended straight into the headless screen, or prepared in a
// scratch texture that SDL copies 1:1.
//
// This reads the pixels of streaming textures, which the software renderer
// keeps in memory (its textures are surfaces); textureFromSurface makes the
// cache's textures streaming for that reason. Their pixels are kept in the
// byte order of the screen (RGBA headless; BGRA in a window on X), so that a
// copy never swaps channels.
#include <SDL.h>

namespace fr::render::soft {

// The renderer draws in software (headless, or no GPU).
bool isSoftware(SDL_Renderer* r);
// The pixel format of the renderer's textures: the screen's byte order on
// the software renderer, RGBA32 elsewhere.
Uint32 textureFormat(SDL_Renderer* r);
// A texture of the surface's pixels in textureFormat(r), alpha-blended;
// streaming on the software renderer so that copy() can read it.
SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* s);
// Writes RGBA32 pixels into `rect` of such a texture.
bool updateTexture(SDL_Texture* tex, const SDL_Rect* rect, const void* rgba, int pitch);

// True when copy(r, tex, dst, an opaque tint) sets every pixel of `area`
// to the texture's own opaque pixels, so nothing drawn there before shows.
bool hidesArea(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, const SDL_Rect& area);
// True when copy() and copyQuad() can read the texture.
bool canCopy(SDL_Renderer* r, SDL_Texture* tex);
// Each returns false when it cannot serve the call, which then goes to SDL.
// fill() and copy() set exactly the pixels of `dst` rounded to whole pixels.
bool fill(SDL_Renderer* r, const SDL_FRect& dst, SDL_Color c);
bool copy(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, SDL_Color mod);
// The whole texture onto any parallelogram (rotated, mirrored, sheared):
// corners top-left, top-right, bottom-right, bottom-left of the picture.
bool copyQuad(SDL_Renderer* r, SDL_Texture* tex, const SDL_FPoint corners[4], SDL_Color mod);

// The surface a software renderer draws the screen into: the headless
// target, or a window's own surface. Copies to the screen then blend straight
// into it, plain 1:1 copies included: SDL's own blend is the slower one.
void setScreenSurface(SDL_Renderer* r, SDL_Surface* screen);
void setScreenWindow(SDL_Renderer* r, SDL_Window* window);
// The screen surface, while the renderer draws to the screen; else null.
SDL_Surface* screenSurface(SDL_Renderer* r);
bool drawsToScreen(SDL_Renderer* r);

// While set, the paths write only the pixels inside `damage` (the part of
// the screen being redrawn), exactly as a whole redraw would set them.
void setDamage(const SDL_Rect* damage);

// Frees the scratch texture: a renderer that drew through it calls this
// before it goes. An engine reset frees it too (the renderer stays), and
// starts the damage area, the row spans and the software check over; the
// screen set above stays with its renderer.
void release();
// Destroys a texture and forgets what the fast paths worked out about it.
void destroyTexture(SDL_Texture* tex);

}  // namespace fr::render::soft
