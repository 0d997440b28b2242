#include "lobby/equipment/DisplayHero.h"

#include "engine/core/SceneObject.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace {
// The template root a component sits on names the model.
std::string ModelOf(const Equip& equip) {
    const SceneObject* o = &equip.Owner();
    while (o->Parent()) o = o->Parent();
    return o->Name();
}
void Show(Image* img, bool on) {
    if (img) img->Owner().SetActive(on);
}
}  // namespace

std::string DisplayHero::WeaponSprite(const std::string& model) {
    if (model == "Crossbow") return "hero_crossbow";
    if (model == "Staff") return "hero_staff";
    return "hero_bow";
}

std::string DisplayHero::ArmorSprite(const std::string& prefabName) {
    if (prefabName == "MediumArmor") return "hero_armor_medium";
    if (prefabName == "HeavyArmor") return "hero_armor_heavy";
    return "hero_armor_light";
}

Color DisplayHero::HelmetColor(const std::string& model) {
    if (model == "Hat") return Color(0.88f, 0.75f, 0.41f, 1);
    if (model == "Hood") return Color(0.36f, 0.25f, 0.6f, 1);
    if (model == "HeavyHelmet") return Color(0.45f, 0.5f, 0.56f, 1);
    return Color(0.75f, 0.79f, 0.84f, 1);  // light helmet
}

Color DisplayHero::ElementColor(Equip::Element element) {
    switch (element) {
        case Equip::Element::FIRE: return Color(1.f, 0.42f, 0.15f, 1);
        case Equip::Element::ICE: return Color(0.5f, 0.83f, 1.f, 1);
        case Equip::Element::ELECTRONIC: return Color(1.f, 0.9f, 0.3f, 1);
        case Equip::Element::HEAL: return Color(0.37f, 0.9f, 0.48f, 1);
        case Equip::Element::POISON: return Color(0.68f, 0.36f, 0.86f, 1);
        default: return Color(0.9f, 0.92f, 1.f, 1);
    }
}

void DisplayHero::ShowWeapon(const std::string& model, int uniqueness) {
    m_WeaponModel = model;
    if (Image* w = m_Weapon.Get()) {
        w->SetSprite(WeaponSprite(model));
        Show(w, true);
    }
    if (Image* g = m_WeaponGlow.Get()) {
        Color c = EquipUtil::ColorOf(uniqueness);
        c.a = 0.85f;
        g->SetColor(c);
        Show(g, true);
    }
}

void DisplayHero::ShowArmor(const std::string& prefabName) {
    m_ArmorModel = prefabName;
    if (Image* a = m_ArmorPattern.Get()) {
        a->SetSprite(ArmorSprite(prefabName));
        Show(a, true);
    }
}

void DisplayHero::ShowHelmet(const std::string& model) {
    m_HelmetModel = model;
    if (Image* c = m_Cap.Get()) {
        c->SetColor(HelmetColor(model));
        Show(c, true);
    }
}

void DisplayHero::ShowOrb(Equip::Element element) {
    if (Image* g = m_OrbGlow.Get()) {
        Color c = ElementColor(element);
        c.a = 0.9f;
        g->SetColor(c);
        Show(g, true);
    }
}

void DisplayHero::EquipWeapon(Weapon* weapon) {
    if (weapon) ShowWeapon(ModelOf(*weapon), weapon->Uniqueness);
}

void DisplayHero::EquipArmor(Armor* armor) {
    if (armor) ShowArmor(armor->prefabName.empty() ? ModelOf(*armor) : armor->prefabName);
}

void DisplayHero::EquipHelmet(Helmet* helmet) {
    if (helmet) ShowHelmet(ModelOf(*helmet));
}

void DisplayHero::EquipOrb(Orb* orb) {
    if (orb) ShowOrb(orb->element);
}
