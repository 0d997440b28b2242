#pragma once
// Texts and pictures that localize themselves once, at their start, from LocalizationManager.
#include <string>

#include "engine/ui/Graphic.h"

// An interface text whose content comes from a localization key.
class LocalizedText : public engine::ComponentT<LocalizedText, engine::Text> {
public:
    // Shows the text of `key` and remembers the key. A key without a text logs and changes
    // nothing (shown text and remembered key stay).
    void SetTextWithKey(const std::string& key);
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        engine::Text::Fields(v);
        v("m_LocalizationKey", m_LocalizationKey);
    }
    std::string m_LocalizationKey;
};

// A rich-text label whose content comes from a localization key; a key without a text leaves
// the scene's text.
class LocalizedRichText : public engine::ComponentT<LocalizedRichText, engine::RichText> {
public:
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        engine::RichText::Fields(v);
        v("m_LocalizationKey", m_LocalizationKey);
    }
    std::string m_LocalizationKey;
};

// A picture with a Korean and an English version (the English one for every other language).
class LocalizedImage : public engine::ComponentT<LocalizedImage> {
public:
    void StartUp() override;

    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("englishSprite", englishSprite);
        v("koreanSprite", koreanSprite);
    }
    engine::Ref<engine::Image> image;
    std::string englishSprite, koreanSprite;
};
