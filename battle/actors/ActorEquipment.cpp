// Actor: equipment models on the skeleton's bones. Each equip removes the old model at once
// and adds the new one at the end of the frame, so two equips on one bone in one frame both
// remove first and then both add.
#include <typeinfo>

#include "battle/actors/Actor.h"
#include "engine/core/Engine.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/ActorUtil.h"

namespace {

// T decides which old models under the bone are removed, while the equip decides what is added. A
// null equip therefore just clears the bone. Both are held as Refs and looked up again after the
// wait, since either can be destroyed before the frame ends.
template <class T>
engine::Routine EquipRoutine(engine::Ref<engine::SceneObject> bone, engine::Ref<Equip> equip) {
    engine::SceneObject* b = bone.Get();
    if (!b) co_return;
    const bool isArmor = dynamic_cast<Armor*>(equip.Get()) != nullptr;
    std::vector<engine::Ref<T>> found;
    for (T* old : b->GetComponentsInChildren<T>(true)) {
        // The search includes the bone itself, which must neither be hidden nor destroyed.
        if (&old->Owner() == b) continue;
        found.emplace_back(old);
        // Armour variants live on the body and are only switched; everything else is a copy.
        if (isArmor) old->Owner().SetActive(false);
        else engine::Destroy(&old->Owner());
    }
    co_await engine::EndOfFrame{};
    Equip* e = equip.Get();
    b = bone.Get();
    // An orb ends here: old orb models are cleared, but no new one is put on the bone.
    if (!e || !b || dynamic_cast<Orb*>(e)) co_return;
    if (auto* armor = dynamic_cast<Armor*>(e)) {
        // The search for a variant exists in the Armor instantiation alone. It shows the first
        // variant with the same prefabName and reports the list when none matches.
        if constexpr (std::is_base_of_v<Armor, T>) {
            bool shown = false;
            for (auto& ref : found)
                if (T* variant = ref.Get(); variant && variant->prefabName == armor->prefabName) {
                    variant->Owner().SetActive(true);
                    shown = true;
                    break;
                }
            if (!shown) ActorUtil::Debug::PrintEquipList(armor, found);
        }
        co_return;
    }
    const engine::Transform& tpl = e->Owner().GetTransform();
    engine::SceneObject* copy = engine::Instantiate(e->Owner(), b);
    if (!copy) co_return;
    // The copy takes the template's local offset and rotation, so the model sits relative to the
    // bone as its template was set up.
    copy->GetTransform().SetLocalPosition(tpl.LocalPosition());
    copy->GetTransform().SetLocalRotation(tpl.LocalRotation());
}

}  // namespace

template <class T>
void Actor::StartEquipRoutine(engine::SceneObject* bone, Equip* equip) {
    if (!bone) return;
    StartRoutine(EquipRoutine<T>(engine::Ref<engine::SceneObject>(bone), engine::Ref<Equip>(equip)));
}

void Actor::EquipAll() {
    EquipWeapons();
    EquipArmor(m_Armor.Get());
    EquipHelmet(m_Helmet.Get());
    EquipOrb(m_Orb.Get());
}

void Actor::EquipWeapons() {
    if (!m_MainEquip) {
        LuDebugLog::LogWarning("m_MainEquip이 설정 되지 않음 : " + Owner().Name());
        return;
    }
    EquipWeapon(m_MainEquip.Get());
    Equip* sub = m_SubEquip.Get();
    if (!sub) return;
    // The exact type counts, not inheritance: a Shield is put on, a plain Equip clears the left
    // hand, and any other derived type leaves it as it is.
    const std::type_info& type = typeid(*sub);
    if (type == typeid(Shield)) {
        EquipShield(sub);
        LuDebugLog::Log("Equip Shield");
    } else if (type == typeid(Equip)) {
        DisarmSubEquip();
    }
}

// Weapon values replace those in m_Info rather than adding to them, so bonuses must be applied
// after equipping.
void Actor::EquipWeapon(Equip* equip) {
    auto* weapon = dynamic_cast<Weapon*>(equip);
    if (!weapon) return;
    if (m_Animator && !weapon->m_AnimatorController.empty()) m_Animator->SetController(weapon->m_AnimatorController);
    m_MagicCastPrefab = weapon->Projectile();
    m_AttackSound = weapon->m_CastSound;
    StartEquipRoutine<Weapon>(m_RightHand.Get(), weapon);
    m_Info.Damage = weapon->damage;
    m_Info.AttackSpeed = weapon->attackSpeed;
    m_Info.CriticalProb = weapon->criticalProb;
    m_Info.CriticalDamageRate = weapon->criticalDamageRatio;
}

void Actor::EquipArmor(Equip* equip) {
    // Without armour the health and defence values stay, but the routine below still runs and
    // hides the variants on the body.
    if (auto* armor = dynamic_cast<Armor*>(equip)) {
        m_Info.MaxHealth = armor->health;
        m_Info.Health = armor->health;
        m_Info.MeleeDefense = armor->meleeDefense;
        m_Info.LdDefense = armor->ldDefence;
    }
    StartEquipRoutine<Armor>(m_Body.Get(), equip);
}

void Actor::EquipHelmet(Equip* equip) { StartEquipRoutine<Helmet>(m_Head.Get(), equip); }

void Actor::EquipOrb(Equip* equip) { StartEquipRoutine<Orb>(m_Body.Get(), equip); }

void Actor::EquipShield(Equip* equip) { StartEquipRoutine<Shield>(m_LeftSheid.Get(), equip); }

// With T as Equip and no new equip, whatever Equip models hang below this bone are removed.
void Actor::DisarmSubEquip() { StartEquipRoutine<Equip>(m_LeftSheid.Get(), nullptr); }
