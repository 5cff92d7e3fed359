/* The one compiled copy of nanosvg. It runs on SDL's C runtime, exactly as
 * SDL2_image 2.6.3 built it (IMG_svg.c), so that pictures rasterise to the
 * same pixels as they did through SDL2_image. The headers are unchanged. */
#include <SDL_stdinc.h>

/* The rasteriser turns floorf and ceilf results into ints; a degenerate
 * edge (nearly horizontal, far out of the picture) gives values no int
 * holds, and that conversion is undefined. Here they saturate instead, a
 * little inside the int range; every value an int holds is unchanged. */
static float nsvg_saturate(float v)
{
    const float limit = 2147483520.0f; /* the largest float below 2^31 */
    if (v != v) return 0.0f;
    return v > limit ? limit : (v < -limit ? -limit : v);
}
static float nsvg_floorf(float x) { return nsvg_saturate(SDL_floorf(x)); }
static float nsvg_ceilf(float x) { return nsvg_saturate(SDL_ceilf(x)); }

#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll

#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf nsvg_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf nsvg_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#undef HAVE_STDIO_H

#define NANOSVG_IMPLEMENTATION
#include "nanosvg.h"
#define NANOSVGRAST_IMPLEMENTATION
#include "nanosvgrast.h"
