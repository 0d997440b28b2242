#pragma once
// Reading PNG pictures into SDL surfaces with a size limit. The limit is checked on the file's
// header before the decoder runs: a damaged or hostile header may claim any size, and the
// decoder would allocate the whole surface for it before finding the data missing.
#include <string>

struct SDL_Surface;

namespace engine {

// No picture of the game comes near this; a bigger one is refused.
constexpr int kMaxPictureSide = 8192;

// The picture at `path`, or null with the reason in `error`. The caller frees the surface.
SDL_Surface* ReadPngSurface(const std::string& path, std::string& error);

}  // namespace engine
