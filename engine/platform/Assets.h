#pragma once
// Game data under assets/: text by path, JSON, and where the folder is.
#include <optional>
#include <string>

namespace engine {

class Assets {
public:
    // The assets folder: `--assets DIR`, `$STAGEWALKER_ASSETS`, next to the executable, or the
    // source tree's (for builds run in place).
    static const std::string& Root();
    static void SetRoot(const std::string& root);
    static std::string Path(const std::string& relative) { return Root() + "/" + relative; }
    // A text asset by path, with or without its extension ("Localization/localization_kr"
    // finds "Localization/localization_kr.json"). None when it does not exist.
    static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace engine
