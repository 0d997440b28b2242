/*
 * Dresses the image layers of a hero from equipment components. For weapon, armour and helmet, the
 * Equip call climbs from the component to the top of its object tree, reads the model name and
 * sprite there, and passes them to the matching Show call. The Show call records the model name
 * and then updates its image, while the orb needs nothing but its element. The static tables step
 * in where no usable sprite value is found. Layers don't depend on each other, so a null component
 * or an unset image affects just its own layer.
 */
#include "lobby/equipment/DisplayHero.h"

#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "playerdata/equipment/EquipUtil.h"

using namespace engine;

namespace {
// Climbs until an object has no parent, so a component already on the top object yields its own
// owner. The reference points into the tree and is valid as long as that object lives.
const SceneObject& RootOf(const Equip& equip) {
    const SceneObject* o = &equip.Owner();
    while (o->Parent()) o = o->Parent();
    return *o;
}
// The template root a component sits on names the model.
std::string ModelOf(const Equip& equip) { return RootOf(equip).Name(); }
// The model's own sprite (templates are inactive trees).
const SpriteRenderer* SpriteOf(const Equip& equip) {
    const SceneObject& root = RootOf(equip);
    // A sprite on the root wins over one on a child; the children are searched only when the root
    // has none.
    if (const auto* s = root.GetComponent<SpriteRenderer>()) return s;
    return root.GetComponentInChildren<SpriteRenderer>(true);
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

std::string DisplayHero::ArmorPattern(const std::string& prefabName) {
    if (prefabName == "MediumArmor") return "stripes";
    if (prefabName == "HeavyArmor") return "checker";
    return "dots";
}

Color DisplayHero::WeaponColor(const std::string& model) {
    if (model == "Crossbow") return Color(0.55f, 0.57f, 0.6f, 1);
    if (model == "Staff") return Color(0.6f, 0.3f, 0.85f, 1);
    return Color(0.55f, 0.33f, 0.14f, 1);
}

Color DisplayHero::HelmetColor(const std::string& model) {
    if (model == "Hat") return Color(0.6f, 0.42f, 0.2f, 1);
    if (model == "Hood") return Color(0.25f, 0.55f, 0.3f, 1);
    if (model == "HeavyHelmet") return Color(0.35f, 0.37f, 0.42f, 1);
    return Color(0.8f, 0.82f, 0.86f, 1);  // light helmet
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

void DisplayHero::ShowWeapon(const std::string& model, const Color& color, int uniqueness) {
    // Stored before the images are looked up, so WeaponModel() answers even when no weapon image
    // is set.
    m_WeaponModel = model;
    if (Image* w = m_Weapon.Get()) {
        w->SetSprite(WeaponSprite(model));
        w->SetColor(color);
        Show(w, true);
    }
    if (Image* g = m_WeaponGlow.Get()) {
        Color c = EquipUtil::ColorOf(uniqueness);
        // The alpha is set after the grade colour is fetched, so the glow has the same strength
        // for every grade.
        c.a = 0.85f;
        g->SetColor(c);
        Show(g, true);
    }
}

void DisplayHero::ShowArmor(const std::string& prefabName, const std::string& pattern) {
    m_ArmorModel = prefabName;
    // Only the three known names pass. Anything else, including the empty text EquipArmor sends
    // when it finds no sprite, is derived from the model: "MediumArmor" with no pattern gives
    // "stripes" and the sprite "hero_armor_stripes".
    m_ShownPattern = pattern == "dots" || pattern == "stripes" || pattern == "checker" ? pattern : ArmorPattern(prefabName);
    if (Image* a = m_ArmorPattern.Get()) {
        a->SetSprite("hero_armor_" + m_ShownPattern);
        Show(a, true);
    }
}

void DisplayHero::ShowHelmet(const std::string& model, const Color& color) {
    m_HelmetModel = model;
    if (Image* c = m_Cap.Get()) {
        c->SetColor(color);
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
    if (!weapon) return;
    std::string model = ModelOf(*weapon);
    const SpriteRenderer* sprite = SpriteOf(*weapon);
    // The table colour is used only when the tree has no sprite at all.
    ShowWeapon(model, sprite ? sprite->color() : WeaponColor(model), weapon->Uniqueness);
}

void DisplayHero::EquipArmor(Armor* armor) {
    if (!armor) return;
    const SpriteRenderer* sprite = SpriteOf(*armor);
    ShowArmor(armor->prefabName.empty() ? ModelOf(*armor) : armor->prefabName, sprite ? sprite->m_Pattern : std::string());
}

void DisplayHero::EquipHelmet(Helmet* helmet) {
    if (!helmet) return;
    std::string model = ModelOf(*helmet);
    const SpriteRenderer* sprite = SpriteOf(*helmet);
    ShowHelmet(model, sprite ? sprite->color() : HelmetColor(model));
}

void DisplayHero::EquipOrb(Orb* orb) {
    if (orb) ShowOrb(orb->element);
}
