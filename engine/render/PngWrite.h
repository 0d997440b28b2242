#pragma once
// Pictures written to disk go through Files::WriteAtomic like every other file: encoded in
// memory first, so a failed or interrupted write never leaves half a PNG where a good one was.
#include <string>

struct SDL_Surface;

namespace engine {

// False (with SDL_image's or the file layer's reason logged by the caller's context) on failure.
bool SavePngAtomic(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine
