#pragma once
// The game's assets with a few files replaced or added: every other entry is a link to the
// real folder, so tables, maps and pictures load as shipped. The real folder is never written.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/Assets.h"

namespace testing_support {

class AssetsOverlay {
public:
    explicit AssetsOverlay(const std::string& folder) : m_Real(engine::Assets::Root()), m_Root(std::filesystem::path(folder) / "assets") {
        std::filesystem::create_directories(m_Root);
        LinkEntries(m_Real, m_Root);
        engine::Assets::SetRoot(m_Root.string());
    }
    ~AssetsOverlay() { engine::Assets::SetRoot(m_Real.string()); }
    AssetsOverlay(const AssetsOverlay&) = delete;
    AssetsOverlay& operator=(const AssetsOverlay&) = delete;

    // Writes `text` at `relative` ("scenes/2.InGame.json"), turning linked folders on the way
    // into real ones.
    void Write(const std::string& relative, const std::string& text) {
        namespace fs = std::filesystem;
        fs::path rel(relative), at = m_Root, real = m_Real;
        for (auto it = rel.begin(); std::next(it) != rel.end(); ++it) {
            at /= *it;
            real /= *it;
            if (fs::is_symlink(at)) {
                fs::remove(at);
                fs::create_directory(at);
                LinkEntries(real, at);
            } else if (!fs::exists(at)) {
                fs::create_directory(at);
            }
        }
        at /= rel.filename();
        if (fs::is_symlink(at)) fs::remove(at);
        std::ofstream(at, std::ios::binary | std::ios::trunc) << text;
    }

private:
    static void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from))
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
    }
    std::filesystem::path m_Real, m_Root;
};

}  // namespace testing_support
