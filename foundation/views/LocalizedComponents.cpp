/*
 * Fills text and image components from the current language when they start. A language change
 * afterwards does not reach them by itself.
 */
#include "foundation/views/LocalizedComponents.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "foundation/LocalizationManager.h"

void LocalizedText::SetTextWithKey(const std::string& key) {
    auto text = LocalizationManager::Instance().FindText(key);
    if (!text) {
        engine::Log::Error("{0}에 해당하는 키 값이 LocalizationManager에 없음", key);
        return;
    }
    SetText(*text);
    // Stored only after a successful lookup. StartUp passes this very field as key, which makes
    // the assignment a harmless self-assignment.
    m_LocalizationKey = key;
}

void LocalizedText::StartUp() {
    if (!m_LocalizationKey.empty()) SetTextWithKey(m_LocalizationKey);
}

void LocalizedRichText::StartUp() {
    engine::RichText::StartUp();
    if (m_LocalizationKey.empty()) return;
    // A missing key is passed over without a log line here.
    if (auto text = LocalizationManager::Instance().FindText(m_LocalizationKey)) SetText(*text);
}

void LocalizedImage::StartUp() {
    if (!image) {
        // An image set in the scene wins; otherwise one on the same object is used, and one is
        // added if there is none.
        engine::Image* found = GetComponent<engine::Image>();
        if (!found) found = Owner().AddComponent<engine::Image>();
        image.Reset(found);
    }
    bool korean = LocalizationManager::Instance().Language() == SystemLanguage::Korean;
    image->SetSprite(korean ? koreanSprite : englishSprite);
}
