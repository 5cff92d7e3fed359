#pragma once
// An SVG document parsed once and rasterised from that one parse at any
// size, whole or as bands of rows (a large picture is made on several
// threads at once). The parsed document is only read while rasterising, so
// any number of threads may rasterise it together.
#include <memory>
#include <string>

struct SDL_Surface;
struct NSVGimage;

namespace fr::render {

class SvgImage {
public:
    // Parses SVG text; null when it holds no picture of positive size.
    static std::shared_ptr<const SvgImage> parse(std::string text);
    ~SvgImage();
    SvgImage(const SvgImage&) = delete;
    SvgImage& operator=(const SvgImage&) = delete;

    // The document's size in pixels (96 dpi).
    float width() const;
    float height() const;

    // The picture fitted inside w x h, aspect kept (0 leaves that side
    // free; both 0: the document's own size). A side over kMaxSide pixels
    // comes out as 0: no picture.
    static constexpr int kMaxSide = 16384;
    struct Fit {
        float scale = 1;
        int width = 0, height = 0;
    };
    Fit fit(int w, int h) const;

    // Rows [y0, y0 + rows) of the picture at `fit` as an RGBA32 surface
    // (colours not premultiplied); null when out of memory.
    SDL_Surface* rasterise(const Fit& fit, int y0, int rows) const;

private:
    explicit SvgImage(NSVGimage* image) : image_(image) {}
    NSVGimage* image_;
};

}  // namespace fr::render
