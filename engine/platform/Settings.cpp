/*
 * Keeps typed settings in a map in memory that mirrors settings.json. The file is read on the
 * first access through Store, and each set or effective delete writes the whole map back at once.
 * Getters return the caller's default when a key is missing or holds another type. With
 * persistence off the same calls work on memory alone, and the file is neither read nor written.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
bool g_Loaded = false;
// Set once a damaged file has been found and not cleared by later loads. If the file could not be
// moved, it holds the settings path itself.
std::string g_DamagedKeptAs;
bool g_Persistent = true;

// Moves a damaged settings file aside as "settings.json.damaged-<seconds>" (a "-2", "-3"...
// after it when that name is taken), so a second damaged file never replaces the first.
std::string KeepDamagedFile(const std::string& path) {
    const std::string base = path + ".damaged-" + std::to_string(static_cast<int64_t>(Clock::UtcNow()));
    std::string keptAs = base;
    for (int n = 2; Files::Exists(keptAs); ++n) keptAs = base + "-" + std::to_string(n);
    return Files::Rename(path, keptAs) ? keptAs : std::string();
}
}  // namespace

std::map<std::string, Settings::Value>& Settings::Store() {
    static std::map<std::string, Value> store;
    if (!g_Loaded) {
        // Set before Load, because Load calls Store itself and would otherwise recurse without
        // end.
        g_Loaded = true;
        Load();
    }
    return store;
}

const std::string& Settings::DamagedFileKeptAs() { return g_DamagedKeptAs; }

std::string Settings::FilePath() { return Files::ConfigDir() + "/settings.json"; }

void Settings::Load() {
    auto& store = Store();
    store.clear();
    if (!g_Persistent) return;
    auto text = Files::ReadText(FilePath());
    // A missing file is normal on a first run and simply leaves the store empty.
    if (!text) return;
    // Each entry: {"type": "int"|"float"|"string", "value": ...}
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. Valid
    // JSON that is not an object, such as a list, is treated the same way.
    if (j.is_discarded() || !j.is_object()) {
        std::string keptAs = KeepDamagedFile(FilePath());
        g_DamagedKeptAs = keptAs.empty() ? FilePath() : keptAs;
        Log::Error("Settings - {0} is damaged; starting with default settings (kept as {1})", FilePath(),
                   keptAs.empty() ? std::string("nothing: it could not be moved") : keptAs);
        return;
    }
    for (auto& [key, entry] : j.items()) {
        // Only values their type can hold are taken: a number past the int or float range would
        // come back wrapped or infinite.
        bool taken = false;
        if (entry.is_object() && entry.contains("type") && entry.contains("value")) {
            const auto& type = entry["type"];
            const auto& value = entry["value"];
            if (type == "int" && value.is_number_integer()) {
                // The parser stores non-negative integers as unsigned, so each kind is compared in
                // its own type. 3000000000 is above 2147483647 and is refused rather than wrapped
                // to a negative number.
                bool fits = value.is_number_unsigned()
                                ? value.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                : value.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                      value.get<int64_t>() <= std::numeric_limits<int>::max();
                if ((taken = fits)) store[key] = static_cast<int>(value.get<int64_t>());
            } else if (type == "float" && value.is_number()) {
                double d = value.get<double>();
                // 1e39 fits a double but not a float, so it is refused.
                if ((taken = std::fabs(d) <= std::numeric_limits<float>::max())) store[key] = static_cast<float>(d);
            } else if (type == "string" && value.is_string()) {
                store[key] = value.get<std::string>();
                taken = true;
            }
        }
        // A refused entry stays out of the store while the others still load, and the next Save
        // writes the file without it.
        if (!taken) Log::Warning("Settings - the entry \"{0}\" of {1} is damaged; its default applies", key, FilePath());
    }
}

void Settings::Save() {
    if (!g_Persistent) return;
    nlohmann::json j = nlohmann::json::object();
    // Store loads the file first if needed, so even a set as the very first call keeps the entries
    // already saved.
    for (auto& [key, value] : Store()) {
        if (auto* i = std::get_if<int>(&value)) j[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value)) j[key] = {{"type", "float"}, {"value", *f}};
        else j[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    Files::WriteAtomic(FilePath(), j.dump(2));
}

int Settings::GetInt(const std::string& key, int defaultValue) {
    auto& s = Store();
    auto it = s.find(key);
    if (it == s.end()) return defaultValue;
    // Types are not converted: a key saved with SetFloat gives GetInt its default.
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) {
    auto& s = Store();
    auto it = s.find(key);
    if (it == s.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    return defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) {
    auto& s = Store();
    auto it = s.find(key);
    if (it == s.end()) return defaultValue;
    if (auto* t = std::get_if<std::string>(&it->second)) return *t;
    return defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
    Store()[key] = value;
    Save();
}
void Settings::SetFloat(const std::string& key, float value) {
    Store()[key] = value;
    Save();
}
void Settings::SetString(const std::string& key, const std::string& value) {
    Store()[key] = value;
    Save();
}
// True whatever the type, so a getter of another type can still return its default.
bool Settings::HasKey(const std::string& key) { return Store().count(key) != 0; }
void Settings::DeleteKey(const std::string& key) {
    // Deleting a key that is not there leaves the file alone.
    if (Store().erase(key)) Save();
}
void Settings::DeleteAll() {
    Store().clear();
    Save();
}

void Settings::Reload() {
    // Marked as loaded first, so that Store inside Load does not start a second load.
    g_Loaded = true;
    Load();
}

void Settings::SetPersistent(bool persistent) {
    g_Persistent = persistent;
    // Turning persistence off empties the store, so earlier values don't carry over; turning it on
    // reads the file again and drops values set in memory.
    Reload();
}

}  // namespace engine
