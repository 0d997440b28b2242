#pragma once
// The equipment tab's preview: the display hero wearing the items in use, the icon of the item
// in use of each of the six kinds (each icon is the button that opens that kind's popup), the
// hero's damage per second and health as the equipment and the stat points give them, and a new
// mark on each kind that holds an item not yet looked at. It keeps no state of its own: it
// recomputes everything when it becomes active and whenever the popup equips something.
#include <memory>

#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"
#include "lobby/equipment/DisplayHero.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipPreviewView : public engine::ComponentT<EquipPreviewView, VoView> {
public:
    void StartUp() override { VoView::StartUp(); }
    void OnActivated() override;

    // The minions first (icons only), then weapon, armour, helmet and orb, whose minion refresh
    // needs the weapon and armour in place.
    void InitEquips();
    void NotifyNew();
    void Equip(const std::shared_ptr<EquipTileItem>& item);

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_PlayerActor", m_PlayerActor);
        v("m_WeaponIcon", m_WeaponIcon);
        v("m_HelmetIcon", m_HelmetIcon);
        v("m_ArmorIcon", m_ArmorIcon);
        v("m_OrbIcon", m_OrbIcon);
        v("m_WarriorIcon", m_WarriorIcon);
        v("m_ArcherIcon", m_ArcherIcon);
        v("m_DamageText", m_DamageText);
        v("m_HealthText", m_HealthText);
    }

    engine::Ref<DisplayHero> m_PlayerActor;
    engine::Ref<EquipIcon> m_WeaponIcon, m_HelmetIcon, m_ArmorIcon, m_OrbIcon, m_WarriorIcon, m_ArcherIcon;
    engine::Ref<engine::Text> m_DamageText, m_HealthText;

private:
    void UpdateMinions();
};
