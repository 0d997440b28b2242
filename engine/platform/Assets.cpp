/*
 * Resolves asset paths against one root folder and reads them as text. The root is searched for on
 * first use and kept in g_Root. SetRoot overwrites it, so a root set before the first load skips
 * the search, while an empty one brings the search back.
 */
#include "engine/platform/Assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Files.h"

#ifndef STAGEWALKER_ASSETS_DIR
#define STAGEWALKER_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
std::string g_Root;

std::string FindRoot() {
    if (const char* env = std::getenv("STAGEWALKER_ASSETS"); env && *env) return env;
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        auto dir = std::filesystem::path(exe).parent_path();
        // From /g/build/bin/app this tries /g/build/bin, /g/build and /g, and takes the first that
        // holds assets/data.
        for (int up = 0; up < 3 && !dir.empty(); ++up, dir = dir.parent_path())
            if (std::filesystem::is_directory(dir / "assets" / "data")) return (dir / "assets").string();
    }
    return STAGEWALKER_ASSETS_DIR;
}
}  // namespace

const std::string& Assets::Root() {
    if (g_Root.empty()) g_Root = FindRoot();
    return g_Root;
}

void Assets::SetRoot(const std::string& root) { g_Root = root; }

std::optional<std::string> Assets::LoadText(const std::string& path) {
    // Paths never leave the assets folder.
    if (path.find("..") != std::string::npos) return std::nullopt;
    std::string full = Path(path);
    // The file check lets a folder called x fall through to x.json.
    if (auto t = Files::ReadText(full); t && std::filesystem::is_regular_file(full)) return t;
    for (const char* ext : {".json", ".txt"}) {
        std::string withExt = full + ext;
        if (std::filesystem::is_regular_file(withExt))
            if (auto t = Files::ReadText(withExt)) return t;
    }
    return std::nullopt;
}

}  // namespace engine
