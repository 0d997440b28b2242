#pragma once
// Interface labels that fill themselves from the text tables once, at start. They do not follow
// later language changes: the language is fixed for the whole process anyway.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

// A label whose text comes from a key (set in the scene; empty means none).
class LocalizedText : public engine::ComponentT<LocalizedText, engine::Text> {
public:
    void StartUp() override;

    // Shows the text of `key` and remembers the key. A key without text logs and changes nothing.
    void SetTextWithKey(const std::string& key);

    const std::string& LocalizationKey() const { return m_LocalizationKey; }
    // Only remembers the key; the shown text stays (callers that already set it use this).
    void SetLocalizationKey(const std::string& key) { m_LocalizationKey = key; }

    template <class V>
    void Fields(V& v) {
        engine::Text::Fields(v);
        v("m_LocalizationKey", m_LocalizationKey);
    }

private:
    std::string m_LocalizationKey;
};

// A rich-text label (colour, bold and size tags) whose text comes from a key.
class LocalizedRichText : public engine::ComponentT<LocalizedRichText, engine::RichText> {
public:
    void StartUp() override;

    const std::string& LocalizationKey() const { return m_LocalizationKey; }
    void SetLocalizationKey(const std::string& key) { m_LocalizationKey = key; }

    template <class V>
    void Fields(V& v) {
        engine::RichText::Fields(v);
        v("m_LocalizationKey", m_LocalizationKey);
    }

private:
    std::string m_LocalizationKey;
};

// A picture with a Korean and an English version (every other language shows the English one).
class LocalizedImage : public engine::ComponentT<LocalizedImage> {
public:
    void StartUp() override;

    // The image to fill; found or added on the same object at start when left empty.
    engine::Ref<engine::Image> image;
    std::string englishSprite;
    std::string koreanSprite;

    template <class V>
    void Fields(V& v) {
        v("image", image);
        v("englishSprite", englishSprite);
        v("koreanSprite", koreanSprite);
    }
};
