#pragma once
// Every text the player reads comes from one table per language, chosen once per process: the
// player's stored choice ("LANGUAGE") or else the device language. A new choice applies from the
// next start of the game; the table is never reloaded.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/TextFormat.h"

// Device languages the game can tell apart. Languages without a table of their own fall back to
// English text, but `Language` still holds them (the localized pictures look at it).
enum class SystemLanguage {
    Unknown,
    English,
    Korean,
    Japanese,
    German,
    French,
    Russian,
    Chinese,
    Spanish,
    Italian,
    Portuguese,
    Dutch,
    Polish,
    Finnish,
    Swedish,
    Norwegian,
    Danish,
    Turkish,
    Ukrainian,
    Czech,
    Hungarian,
    Greek,
    Arabic,
    Hebrew,
    Thai,
    Vietnamese,
    Indonesian,
};

class LocalizationManager {
public:
    // The one service, made and loaded on first use; it lives until the process ends.
    static LocalizationManager& Instance();

    // The text of `key` in the chosen language. A key the table lacks logs an error and gives
    // none; with no table loaded every lookup gives none, silently.
    std::optional<std::string> FindText(const std::string& key) const;
    // The same, with none as an empty text (what most callers put straight into a label).
    std::string LocalizedText(const std::string& key) const { return FindText(key).value_or(std::string()); }
    // The text of `key` with its "{0}", "{1}"... placeholders filled.
    template <class... A>
    std::string LocalizedFormat(const std::string& key, A&&... args) const {
        auto text = FindText(key);
        if (!text) return std::string();
        return engine::Format(*text, std::forward<A>(args)...);
    }
    // The text of `key` for `count` things, its "{0}" filled with the count. A language that reads a
    // lone thing otherwise ("Conquer 1 realm", not "1 realms") holds that wording under `key` + "_ONE",
    // taken for a count of exactly one; without it `key` serves every count.
    std::string LocalizedCount(const std::string& key, int count) const;
    // The key whose text reads for the count: `key` + "_ONE" when `one` and the table has it,
    // else `key` (for texts that fill in their count themselves).
    std::string CountedKey(const std::string& key, bool one) const;
    // Whether the loaded table has `key` (no error line).
    bool HasText(const std::string& key) const;
    bool HasTable() const { return m_LocalizedText.has_value(); }

    SystemLanguage Language() const { return m_Language; }
    void SetLanguage(SystemLanguage language) { m_Language = language; }

    // Language names as stored under "LANGUAGE" and the settings screen's option index.
    static int ConvertStringToInt(std::string_view language);
    static std::string ConvertIntToString(int idx);
    static std::string GetSystemLanguage();
    static std::string ConvertSystemLanguageToString(SystemLanguage language);

    // "Localization/<table>" for a language name; also sets `Language` (an unknown name gives the
    // English table and the device language).
    std::string LanguageStringToFilename(const std::string& lan);

    // The device language: LC_ALL, then LC_MESSAGES, then LANG ("ko_KR.UTF-8" is Korean).
    static SystemLanguage DeviceLanguage();
    // A POSIX locale name ("fr_CA.UTF-8", "de", "C") to a device language.
    static SystemLanguage ParseLocale(std::string_view locale);

    // Tests only: forget the service, so the next `Instance()` makes and loads a new one.
    static void ResetForTests();

private:
    LocalizationManager() = default;
    void Load();

    using Table = std::map<std::string, std::string, std::less<>>;
    std::optional<Table> m_LocalizedText;
    SystemLanguage m_Language = SystemLanguage::Unknown;
};
