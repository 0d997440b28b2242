#pragma once
// The persistent data folder and atomic file writes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Files {
public:
    // `$XDG_DATA_HOME/stagewalker` (or ~/.local/share/stagewalker), unless overridden.
    static const std::string& DataDir();
    // `$XDG_CONFIG_HOME/stagewalker` (or ~/.config/stagewalker), unless overridden.
    static const std::string& ConfigDir();
    // `--data-dir DIR` puts both the data and the settings under DIR.
    static void OverrideDirs(const std::string& dataDir, const std::string& configDir);
    static std::string DataPath(const std::string& fileName) { return DataDir() + "/" + fileName; }

    static bool Exists(const std::string& path);
    static bool EnsureDir(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
    static std::optional<std::string> ReadText(const std::string& path);
    // Temporary file beside the target, written, flushed to disk, then renamed over it: the old
    // file stays whole until the new one is complete. False (and the old file untouched) on error.
    static bool WriteAtomic(const std::string& path, const void* data, size_t size);
    static bool WriteAtomic(const std::string& path, const std::string& text) {
        return WriteAtomic(path, text.data(), text.size());
    }
    static bool WriteAtomic(const std::string& path, const std::vector<uint8_t>& bytes) {
        return WriteAtomic(path, bytes.data(), bytes.size());
    }
    static bool AppendLine(const std::string& path, const std::string& line);
    static bool Rename(const std::string& from, const std::string& to);
    static bool Remove(const std::string& path);
};

}  // namespace engine
