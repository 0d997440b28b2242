#pragma once
// Things drawn on a canvas. A graphic has a colour, a flag saying whether the pointer can hit
// it, and an optional material whose named properties the renderer reads ("_Mix" mixes the
// picture toward white, 0 = as is, 1 = white). Pictures are named by their file under
// assets/pictures/ without the extension; an empty name draws a plain rectangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/fx/Material.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic : public Component {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    const Color& color() const { return m_Color; }
    void SetColor(const Color& c) { m_Color = c; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v) { m_RaycastTarget = v; }

    // The graphic's own material, made on first use (copied from the shared one when set).
    Material& GetMaterial();
    const Material* ActiveMaterial() const { return m_Material.get(); }
    void SetSharedMaterial(std::shared_ptr<Material> material) { m_Material = std::move(material); }
    // "_Mix" of the material, kept within [0, 1]; 0 without a material.
    float Mix() const;

    // The tint a button puts on its target graphic (pressed, disabled); times the colour.
    const Color& stateTint() const { return m_StateTint; }
    void SetStateTint(const Color& c) { m_StateTint = c; }

    RectTransform* rectTransform() const;

protected:
    template <class V>
    void GraphicFields(V& v) {
        v("m_Color", m_Color);
        v("m_RaycastTarget", m_RaycastTarget);
    }
    Color m_Color = Color::White();
    bool m_RaycastTarget = true;
    Color m_StateTint = Color::White();
    std::shared_ptr<Material> m_Material;
    bool m_OwnMaterial = false;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentT<Image, Graphic> {
public:
    const std::string& sprite() const { return m_Sprite; }
    // Also ends a cross-fade that was left half way.
    void SetSprite(const std::string& name) {
        m_Sprite = name;
        m_CrossFadeSprite.clear();
        m_CrossFadeAmount = 0;
        m_CrossFading = false;
    }
    ImageType type() const { return m_Type; }
    void SetType(ImageType t) { m_Type = t; }
    FillMethod fillMethod() const { return m_FillMethod; }
    void SetFillMethod(FillMethod m) { m_FillMethod = m; }
    // 0 fills from the left (bottom, top for radial); 1 from the right (top).
    int fillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int o) { m_FillOrigin = o; }
    float fillAmount() const { return m_FillAmount; }
    void SetFillAmount(float f) { m_FillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    bool preserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool v) { m_PreserveAspect = v; }

    // Cross-fade from the current picture to another: while `crossFadeAmount` runs 0 to 1 the
    // renderer blends the two; at 1 the new picture becomes the image's own (see UiTweens).
    const std::string& crossFadeSprite() const { return m_CrossFadeSprite; }
    float crossFadeAmount() const { return m_CrossFadeAmount; }
    void SetCrossFade(const std::string& to, float amount);
    void EndCrossFade();
    bool CrossFading() const { return m_CrossFading; }

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("m_Sprite", m_Sprite);
        v("m_Type", m_Type);
        v("m_FillMethod", m_FillMethod);
        v("m_FillOrigin", m_FillOrigin);
        v("m_FillAmount", m_FillAmount);
        v("m_PreserveAspect", m_PreserveAspect);
    }

private:
    std::string m_Sprite;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    float m_FillAmount = 1;
    bool m_PreserveAspect = false;
    std::string m_CrossFadeSprite;
    float m_CrossFadeAmount = 0;
    bool m_CrossFading = false;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A label. With rich text on, the subset <color=#RRGGBB> (or #RRGGBBAA), <b>, <i> and <size=N>
// is read (nested, closed by </color>, </b>, </i>, </size>); anything else shows as written.
class Text : public ComponentT<Text, Graphic> {
public:
    Text() { m_RaycastTarget = false; }
    const std::string& text() const { return m_Text; }
    virtual void SetText(const std::string& t) { m_Text = t; }
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int s) { m_FontSize = s > 1 ? s : 1; }
    bool bold() const { return m_Bold; }
    void SetBold(bool b) { m_Bold = b; }
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }
    bool supportRichText() const { return m_SupportRichText; }
    void SetSupportRichText(bool v) { m_SupportRichText = v; }
    // Long lines wrap at the rectangle's width.
    bool wrap() const { return m_Wrap; }
    void SetWrap(bool v) { m_Wrap = v; }
    float lineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float s) { m_LineSpacing = s; }
    // Best fit: a text too long for its rectangle is drawn smaller, down to `minFontSize`,
    // rather than spilling out (a long word in one language, a short box in another).
    bool bestFit() const { return m_BestFit; }
    void SetBestFit(bool v) { m_BestFit = v; }
    int minFontSize() const { return m_MinFontSize; }
    void SetMinFontSize(int s) { m_MinFontSize = s > 1 ? s : 1; }
    // Best fit down to `share` of the current size.
    void FitDownTo(float share) {
        m_BestFit = true;
        SetMinFontSize(int(float(m_FontSize) * share + 0.5f));
    }
    // An outline around every glyph, `outlineWidth` canvas units wide (0 or a clear colour: none).
    const Color& outlineColor() const { return m_OutlineColor; }
    void SetOutlineColor(const Color& c) { m_OutlineColor = c; }
    float outlineWidth() const { return m_OutlineWidth; }
    void SetOutlineWidth(float w) { m_OutlineWidth = w < 0 ? 0 : w; }

    template <class V>
    void Fields(V& v) {
        GraphicFields(v);
        v("m_Text", m_Text);
        v("m_FontSize", m_FontSize);
        v("m_Bold", m_Bold);
        v("m_Alignment", m_Alignment);
        v("m_SupportRichText", m_SupportRichText);
        v("m_Wrap", m_Wrap);
        v("m_LineSpacing", m_LineSpacing);
        v("m_BestFit", m_BestFit);
        v("m_MinFontSize", m_MinFontSize);
        v("m_OutlineColor", m_OutlineColor);
        v("m_OutlineWidth", m_OutlineWidth);
    }

protected:
    std::string m_Text;
    int m_FontSize = 40;  ///< [Units: canvas units] line height
    bool m_Bold = false;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_SupportRichText = true;
    bool m_Wrap = true;
    float m_LineSpacing = 1.f;
    bool m_BestFit = false;
    int m_MinFontSize = 10;  ///< [Units: canvas units] the smallest size best fit goes down to
    Color m_OutlineColor = Color::Clear();
    float m_OutlineWidth = 0.f;  ///< [Units: canvas units]
};

// One styled piece of a text; a run with `lineBreak` ends its line.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 40;
    bool lineBreak = false;
};
std::vector<TextRun> ParseRichText(const std::string& text, const Color& color, int size, bool bold, bool rich = true);
// The text without its tags (what a player reads).
std::string StripRichText(const std::string& text);

}  // namespace engine

namespace engine {
// The label of the rich-text kind: a Text that always reads its tags.
class RichText : public ComponentT<RichText, Text> {
public:
    RichText() { m_SupportRichText = true; }
    template <class V>
    void Fields(V& v) {
        Text::Fields(v);
    }
};
}  // namespace engine
