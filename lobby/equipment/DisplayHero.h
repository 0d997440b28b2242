#pragma once
// The hero of the lobby's equipment preview, seen from above as the battle draws it: a blue
// body with its facing notch, the armour as a patterned ring round the body (light dots,
// medium stripes, heavy checker), a small cap for the helmet, the weapon at the right hand
// (bow, crossbow or staff) with a glow in its grade colour, and the orb as a glow in its
// element's colour. It only wears what it is given: no states, body, agent or animator.
//
// The layers follow the equipment model templates the tables name ("Bow", "Crossbow", "Staff";
// the armour's `prefabName` "LightArmor", "MediumArmor", "HeavyArmor"; "Hat", "Hood",
// "LightHelmet", "HeavyHelmet"): the template a component sits on is its model, and the
// model's own sprite gives the colour (and the armour's pattern), so the lobby shows what the
// battle draws. A model without a sprite falls back to the colours below.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "playerdata/equipment/Equip.h"

class DisplayHero : public engine::ComponentT<DisplayHero> {
public:
    // Each takes the component ConvertToEquip filled; none leaves the layer as it is.
    void EquipWeapon(Weapon* weapon);
    void EquipArmor(Armor* armor);
    void EquipHelmet(Helmet* helmet);
    void EquipOrb(Orb* orb);

    // The layers by model name and look, for the above and for tests.
    void ShowWeapon(const std::string& model, const engine::Color& color, int uniqueness);
    void ShowArmor(const std::string& prefabName, const std::string& pattern);
    void ShowHelmet(const std::string& model, const engine::Color& color);
    void ShowOrb(Equip::Element element);

    static std::string WeaponSprite(const std::string& model);
    // "dots", "stripes", "checker" by the armour model when its template has no pattern.
    static std::string ArmorPattern(const std::string& prefabName);
    static engine::Color WeaponColor(const std::string& model);
    static engine::Color HelmetColor(const std::string& model);
    static engine::Color ElementColor(Equip::Element element);

    const std::string& WeaponModel() const { return m_WeaponModel; }
    const std::string& ArmorModel() const { return m_ArmorModel; }
    const std::string& HelmetModel() const { return m_HelmetModel; }
    const std::string& ArmorPatternShown() const { return m_ShownPattern; }

    template <class V>
    void Fields(V& v) {
        v("m_Body", m_Body);
        v("m_ArmorPattern", m_ArmorPattern);
        v("m_Cap", m_Cap);
        v("m_Weapon", m_Weapon);
        v("m_WeaponGlow", m_WeaponGlow);
        v("m_OrbGlow", m_OrbGlow);
    }

    engine::Ref<engine::Image> m_Body, m_ArmorPattern, m_Cap, m_Weapon, m_WeaponGlow, m_OrbGlow;

private:
    std::string m_WeaponModel, m_ArmorModel, m_HelmetModel, m_ShownPattern;
};
