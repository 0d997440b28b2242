#pragma once
// One equipment item drawn as a square icon: the item picture on a frame showing its grade,
// the grade effects of R and UR items, "Lv. N", optionally the name in the grade colour, a
// selection ring, an in-use mark, a new mark, a greyed look, a white flash of the picture
// (the "_Mix" float of the material of the image on the icon's own object: 0 normal, 1 white)
// and a fade of the whole icon.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class EquipIcon : public engine::ComponentT<EquipIcon> {
public:
    void Init(const std::string& icon, int level, int uniqueness);
    // Shows the name in the colour of the last Init's grade.
    void SetName(const std::string& name);
    void SetLevel(int level);
    void Select() { Select(true); }
    void Deselect() { Select(false); }
    void Select(bool value);
    void Use(bool value);
    void ActiveNewIcon(bool value);
    // Full colour or greyed (level text, frame and picture; not the name, marks or ring).
    void Enable(bool value);
    // The white flash away (to "_Mix" 0) and toward white (1); 0 s sets it at once.
    void FadeIn(float duration);
    void FadeOut(float duration);
    // The whole icon to full and to no alpha.
    void FadeInAlpha(float duration);
    void FadeOutAlpha(float duration);

    // "_Mix" of the own image's material (0 without one).
    float Mix() const;

    void OnActivated() override { FadeIn(0); }
    void StartUp() override {}

    template <class V>
    void Fields(V& v) {
        v("m_Uniqueness", m_Uniqueness);
        v("m_UniqueParticle", m_UniqueParticle);
        v("m_ParticleSystem", m_ParticleSystem);
        v("m_Mask", m_Mask);
        v("m_Icon", m_Icon);
        v("m_BGImage", m_BGImage);
        v("m_NameText", m_NameText);
        v("m_LevelText", m_LevelText);
        v("m_Ring", m_Ring);
        v("m_IsUsing", m_IsUsing);
        v("m_NewIcon", m_NewIcon);
        v("m_CanvasGroup", m_CanvasGroup);
    }

    std::vector<std::string> m_Uniqueness;  // frame picture per grade
    engine::Ref<engine::ParticleSystem> m_UniqueParticle;
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;
    std::vector<engine::Color> m_ParticleColor;  // [0] R, [1] UR
    engine::Ref<engine::SceneObject> m_Mask;
    engine::Ref<engine::Image> m_Icon;
    engine::Ref<engine::Image> m_BGImage;
    engine::Ref<engine::Text> m_NameText;
    engine::Ref<engine::Text> m_LevelText;
    engine::Ref<engine::SceneObject> m_Ring, m_IsUsing, m_NewIcon;
    engine::Ref<engine::CanvasGroup> m_CanvasGroup;
    std::string m_IconSprite;
    int m_Level = 0;
    int m_UniquenessIdx = 0;

    // Step 6 of Init: the picture, frame and level on screen (public for the deferred task).
    void ApplyShown();
    void SetMix(float value);

private:
    void StartFade(bool toWhite, float duration);
    engine::RoutineHandle m_Fade{};
};
