/*
 * Picks one language, reads its JSON object of texts into a map and answers key lookups from that
 * map. The first Instance() call runs Load, which turns a language name into a table path and sets
 * m_Language on the way; later calls reuse the same object. Text lookups depend on m_LocalizedText
 * alone, which stays unset when loading fails. The kLanguages rows tie option index, stored name,
 * table and enum value together, and the conversions work from them.
 */
#include "foundation/LocalizationManager.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"

namespace {

struct LanguageEntry {
    const char* name;   // stored under "LANGUAGE"
    const char* table;  // asset under Localization/
    SystemLanguage language;
};

// Index = the settings screen's option index.
constexpr LanguageEntry kLanguages[] = {
    {"ENGLISH", "localization_en", SystemLanguage::English},
    {"KOREAN", "localization_kr", SystemLanguage::Korean},
    {"JAPAN", "localization_jp", SystemLanguage::Japanese},
    {"GERMANY", "localization_de", SystemLanguage::German},
    {"FRANCE", "localization_fr", SystemLanguage::French},
    {"RUSSIA", "localization_ru", SystemLanguage::Russian},
};
// Taken from the array, so a row added at the end needs no second edit. A row put in the middle
// would shift the option indices after it.
constexpr int kLanguageCount = static_cast<int>(std::size(kLanguages));

std::unique_ptr<LocalizationManager>& Slot() {
    static std::unique_ptr<LocalizationManager> s_Instance;
    return s_Instance;
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // Stored before loading, so a failed load still leaves a (table-less) service.
        slot.reset(new LocalizationManager());
        // Runs only when the slot was empty, so a failed load is not tried again by later calls.
        slot->Load();
    }
    return *slot;
}

// Destroys the object, so a reference taken from Instance() earlier must not be used afterwards.
void LocalizationManager::ResetForTests() { Slot().reset(); }

void LocalizationManager::Load() {
    m_Language = DeviceLanguage();
    const std::string name = engine::Settings::HasKey("LANGUAGE")
                                 ? engine::Settings::GetString("LANGUAGE")
                                 : ConvertSystemLanguageToString(m_Language);
    const std::string path = LanguageStringToFilename(name);

    auto text = engine::Assets::LoadText(path);
    // Leaves m_LocalizedText unset, which makes HasTable() false and keeps later lookups quiet.
    if (!text) return;
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next check catches.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        // A damaged table must not take the game down; the texts just stay empty.
        engine::Log::Error("LocalizationManager - {0} is not one JSON object of texts", path);
        return;
    }
    Table table;
    // A value that is not a string keeps its JSON spelling, so the number 12 is stored as the text
    // "12".
    for (auto& [key, value] : root.items()) table[key] = value.is_string() ? value.get<std::string>() : value.dump();
    m_LocalizedText = std::move(table);
}

std::optional<std::string> LocalizationManager::FindText(const std::string& key) const {
    if (!m_LocalizedText) return std::nullopt;
    auto it = m_LocalizedText->find(key);
    if (it == m_LocalizedText->end()) {
        engine::Log::Error("{0} 에 해당하는 문자열 값 없음", key);
        return std::nullopt;
    }
    return it->second;
}

// Lets CountedKey probe for an optional key, where FindText would log an error for each miss.
bool LocalizationManager::HasText(const std::string& key) const {
    return m_LocalizedText && m_LocalizedText->find(key) != m_LocalizedText->end();
}

std::string LocalizationManager::CountedKey(const std::string& key, bool one) const {
    if (!one) return key;
    std::string singular = key + "_ONE";
    return HasText(singular) ? singular : key;
}

// The count both picks the key and fills "{0}": 1 tries the "_ONE" key first, while 0, 2 and -1 go
// straight to the plain key.
std::string LocalizationManager::LocalizedCount(const std::string& key, int count) const {
    return LocalizedFormat(CountedKey(key, count == 1), count);
}

// The match is exact and case-sensitive. An unknown name gives 0, which is also the index of
// ENGLISH, so the caller cannot tell the two apart.
int LocalizationManager::ConvertStringToInt(std::string_view language) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (language == kLanguages[i].name) return i;
    return 0;
}

// Indices 1 to 5 read their row; 0 and anything out of range, such as -1 or 6, give ENGLISH.
std::string LocalizationManager::ConvertIntToString(int idx) {
    if (idx < 1 || idx >= kLanguageCount) return kLanguages[0].name;
    return kLanguages[idx].name;
}

std::string LocalizationManager::GetSystemLanguage() { return ConvertSystemLanguageToString(DeviceLanguage()); }

std::string LocalizationManager::ConvertSystemLanguageToString(SystemLanguage language) {
    for (const auto& entry : kLanguages)
        if (entry.language == language) return entry.name;
    return kLanguages[0].name;
}

std::string LocalizationManager::LanguageStringToFilename(const std::string& lan) {
    // Stays null until a row matches, which is how an unknown name is told from ENGLISH although
    // both end with the same table.
    const char* table = nullptr;
    for (const auto& entry : kLanguages) {
        if (lan == entry.name) {
            table = entry.table;
            m_Language = entry.language;
            break;
        }
    }
    if (!table) {
        table = kLanguages[0].table;
        m_Language = DeviceLanguage();
    }
    return std::string("Localization/") + table;
}

SystemLanguage LocalizationManager::DeviceLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset. The first non-empty one decides even if its locale is
        // not recognised: LC_ALL=C with LANG=ko_KR.UTF-8 gives Unknown, not Korean.
        if (value && *value) return ParseLocale(value);
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LocalizationManager::ParseLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // The cast is needed because isalpha is undefined for negative char values. Stopping at
        // the first non-letter cuts "fr_CA.UTF-8" down to "fr"; "C" becomes "c", which has no
        // entry below.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const std::map<std::string, SystemLanguage, std::less<>> kCodes = {
        {"en", SystemLanguage::English},    {"ko", SystemLanguage::Korean},     {"ja", SystemLanguage::Japanese},
        {"de", SystemLanguage::German},     {"fr", SystemLanguage::French},     {"ru", SystemLanguage::Russian},
        {"zh", SystemLanguage::Chinese},    {"es", SystemLanguage::Spanish},    {"it", SystemLanguage::Italian},
        {"pt", SystemLanguage::Portuguese}, {"nl", SystemLanguage::Dutch},      {"pl", SystemLanguage::Polish},
        {"fi", SystemLanguage::Finnish},    {"sv", SystemLanguage::Swedish},    {"nb", SystemLanguage::Norwegian},
        {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},  {"da", SystemLanguage::Danish},
        {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"cs", SystemLanguage::Czech},
        {"hu", SystemLanguage::Hungarian},  {"el", SystemLanguage::Greek},      {"ar", SystemLanguage::Arabic},
        {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},     {"th", SystemLanguage::Thai},
        {"vi", SystemLanguage::Vietnamese}, {"id", SystemLanguage::Indonesian},
    };
    auto it = kCodes.find(code);
    return it == kCodes.end() ? SystemLanguage::Unknown : it->second;
}
