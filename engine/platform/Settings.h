#pragma once
// Stored settings: a typed key-value store (int, float, text) persisted as JSON in the config
// folder. Every write is saved at once, atomically, so a crash never loses or tears it.
#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Forgets what is in memory and reads the file again (tests; a changed config folder).
    static void Reload();
    static std::string FilePath();
    // Where the damaged settings file found by this process's load was kept ("" when none was
    // found; the file's own path when it could not be moved).
    static const std::string& DamagedFileKeptAs();
    // For tests: keep everything in memory only.
    static void SetPersistent(bool persistent);

private:
    using Value = std::variant<int, float, std::string>;
    static std::map<std::string, Value>& Store();
    static void Load();
};

}  // namespace engine
