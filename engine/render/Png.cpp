/*
 * Writes and reads RGBA pictures as PNG through libpng. WritePng prepares the folder and a
 * temporary file, has encode fill it, and renames it into place only once it is closed without
 * error. ReadPng uses libpng's simplified interface and fills the caller's Pixels only after the
 * whole picture has decoded. In both, the first failure's text is carried out to the caller or the
 * log.
 */
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/render/Pixels.hpp"

namespace fr::render {

namespace {

// Pictures larger than this are refused: a damaged header must not ask for gigabytes.
constexpr png_uint_32 kMaxSide = 16384;
// 67,108,864 pixels, or 256 MiB as RGBA: 16384 x 4096 just passes, while 16384 x 16384 passes the
// side test but not this one.
constexpr std::size_t kMaxPixels = std::size_t(64) << 20;

// libpng's error callback: the message is kept for the caller's error line.
struct Failure {
    char message[160] = "";
};
// Must not return: libpng can't go on after an error, so this jumps back to the setjmp in encode.
void onError(png_structp png, png_const_charp message) {
    auto* f = static_cast<Failure*>(png_get_error_ptr(png));
    if (f) std::snprintf(f->message, sizeof f->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}
// Replaces libpng's default, which prints warnings to stderr.
void onWarning(png_structp, png_const_charp) {}

// 8-bit RGBA, no interlace, libpng's default filters and compression.
bool encode(std::FILE* out, const std::uint8_t* rgba, int width, int height, std::string& why) {
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[std::size_t(y)] = const_cast<png_bytep>(rgba + std::size_t(y) * std::size_t(width) * 4);
    Failure failure;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        why = "out of memory";
        return false;
    }
    // Errors in the calls below land here. `rows` and `failure` are made before this point, so the
    // jump skips no destructor; an object with a destructor must not be created further down.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        why = failure.message;
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        log::err("png ", path, ": no pixels to write");
        return false;
    }
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // Written beside the file and renamed over it: a crash leaves the old file or the new one.
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    std::string why;
    std::FILE* out = std::fopen(tmp.c_str(), "wb");
    bool ok = out != nullptr;
    if (!ok) why = std::strerror(errno);
    if (ok) ok = encode(out, rgba, width, height, why);
    // Closing flushes, so a full disk may show only now. The file is closed even after a failed
    // encode, but then the earlier reason is kept.
    if (out && std::fclose(out) != 0 && ok) {
        ok = false;
        why = std::strerror(errno);
    }
    if (ok) {
        std::filesystem::rename(tmp, target, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok) {
        // `why` already holds its text, so `ec` can be reused here.
        std::filesystem::remove(tmp, ec);
        log::err("png ", path, ": could not write (", why, ")");
    }
    return ok;
}

bool ReadPng(const std::string& path, Pixels& out, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const char* why) {
        if (error) *error = why;
        png_image_free(&image);
        return false;
    };
    if (!png_image_begin_read_from_file(&image, path.c_str())) return fail(image.message);
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        std::size_t(image.width) * image.height > kMaxPixels)
        return fail("picture too large");
    // Set before PNG_IMAGE_SIZE, which depends on the format. Grey, palette or 16-bit files are
    // converted to 8-bit RGBA as well.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return fail(image.message);
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgba = std::move(rgba);
    png_image_free(&image);
    return true;
}

}  // namespace fr::render
