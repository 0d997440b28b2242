#pragma once
// Draws every active canvas with SDL2 over the world (frame step 7): images from
// assets/pictures/ (cross-fades, fills, the "_Mix" whitening), plain rectangles for images
// without a picture, and texts with SDL2_ttf. No single installed font covers Hangul, kana,
// kanji, Cyrillic and Latin, so each piece of text is set in the font fontconfig picks for its
// script (":lang=ko", "ja", "ru", else Latin). Added by the app when it has graphics; headless
// runs never add it and draw nothing.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;
class Text;

class CanvasRenderer : public EngineSystem {
public:
    CanvasRenderer();
    ~CanvasRenderer() override;
    int Order() const override { return SystemOrder::Canvas; }
    const char* SystemName() const override { return "CanvasRenderer"; }
    void Render(Graphics& graphics) override;

    static CanvasRenderer& Ensure(Engine& engine);

    // One line of plain text centred on `centre` (canvas units, origin bottom-left), `fontSize`
    // canvas units high, in the same fonts as the canvas: for overlays drawn outside any canvas
    // (the advert stand-in). Call it inside a Render pass. With `maxWidth` (canvas units) a
    // line wider than that is drawn at the smaller size that fits.
    void DrawLabel(Graphics& graphics, const std::string& text, glm::vec2 centre, float fontSize, Color color,
                   bool bold = false, float maxWidth = 0.f);

    // Counters of the last frame (for tests and benchmarks).
    int DrawnGraphics() const;
    int MissingPictures() const;

    // How much room each text of a frame took against its rectangle, in the text's own canvas
    // units: what a layout check reads to find labels that spill out of their boxes. Kept only
    // while asked for (it copies every drawn text).
    struct TextFit {
        const Text* text = nullptr;  ///< valid until its object goes; read it right after the frame
        std::string path;            ///< the object's path from its root, "Canvas/Popup/Title"
        std::string shown;           ///< the text as drawn, tags included
        float width = 0, height = 0;        ///< the widest line; the lines' height (the last without its leading)
        float boxWidth = 0, boxHeight = 0;  ///< the rectangle
        int lines = 0;
        float pixelsPerUnit = 0;  ///< how large it was drawn (small while a label pops in or out)
    };
    void KeepTextFits(bool keep);
    const std::vector<TextFit>& TextFits() const;

    struct Impl;

private:
    void Bind(Graphics& graphics);
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
