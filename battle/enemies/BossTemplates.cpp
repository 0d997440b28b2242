/*
 * Assembles boss templates in two steps: AddFighter chooses the class for a kind, then Dress hangs
 * that kind's parts on the same root and fills the fighter's fields. Both go by the same kind
 * strings and must agree, because Dress casts the fighter to the class it expects without a check.
 * Summoning bosses get their lists through SummonsOf, which turns the kinds read from the stage
 * tuning into enemy templates.
 */
#include "battle/enemies/BossTemplates.h"

#include <nlohmann/json.hpp>

#include "battle/actors/ActorAddOns.h"
#include "battle/combat/CastBuilder.h"
#include "battle/enemies/EnemyBanditBoss2Actor.h"
#include "battle/enemies/EnemyGolemBoss1Actor.h"
#include "battle/enemies/EnemyGolemBoss3Actor.h"
#include "battle/enemies/SpawnExtension.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "battle/enemies/Boss1Extension.h"
#include "battle/enemies/EnemyDNBoss3Actor.h"
#include "battle/enemies/EnemyGolemBoss2Actor.h"
#include "battle/enemies/EnemyOrgeBoss3Actor.h"
#include "battle/enemies/EnemyPhontomBoss2Actor.h"
#include "battle/enemies/EnemyShadowBoss3Actor.h"
#include "battle/enemies/EnemyTemplate.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace BossTemplates {

namespace {

// Asks before it fetches, so a name that is not registered gives null and the field it was meant
// for stays empty.
SceneObject* Tpl(const char* name) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    return registry.Has(name) ? registry.Get(name) : nullptr;
}

// The flat warning of a close blow: a disk in front of the boss, copied and faded when shown.
void AddAttackArea(SceneObject& root, EnemyActor& boss, float reach) {
    // A reach of 2 puts a disk 3.2 across with its centre 1 ahead, so it covers from 0.6 behind
    // the boss to 2.6 in front.
    SceneObject& area = root.CreateChild("AttackRange");
    area.GetTransform().SetLocalPosition({0.f, 0.02f, reach * 0.5f});
    auto* disk = area.AddComponent<SpriteRenderer>();
    disk->m_Sprite = "circle";
    disk->m_Size = {reach * 1.6f, reach * 1.6f};
    disk->m_Color = Color(1.f, 0.25f, 0.15f, 0.55f);
    disk->SetSortingOrder(3);
    // Stays off for good: EnemyActor::ShowAttackArea copies it, switches the copy on and drives
    // the copy's alpha itself.
    area.SetActive(false);
    boss.m_AttackRange = &area;
}

// A kind without a template is left out, so the list can be shorter than the tuning's, or empty.
std::vector<Ref<SceneObject>> SummonsOf(int major) {
    std::vector<Ref<SceneObject>> out;
    for (const std::string& kind : PlainKindsOf(major))
        if (SceneObject* tpl = EnemyTemplate::EnsureStageVariant(kind, major)) out.emplace_back(tpl);
    return out;
}

// The fist's reach on the ground: a trigger in front of the golem, on only for an instant.
void AddGroundBlow(SceneObject& root, EnemyGolemBoss1Actor& golem) {
    SceneObject& blow = root.CreateChild("GolemBlow");
    blow.SetLayer(Layers::NameToLayer("EnemyAttackArea"));
    // With its radius of 1.7 the circle reaches 3.3 ahead of the golem and 0.1 behind its centre.
    blow.GetTransform().SetLocalPosition({0.f, 0.f, 1.6f});
    auto* trigger = blow.AddComponent<CircleCollider>();
    trigger->SetRadius(1.7f);
    trigger->SetTrigger(true);
    blow.AddComponent<AttackAreaEvent>()->m_Owner = &golem;
    blow.SetActive(false);
    golem.m_GolemAttackCollider = &blow;
}

// Reuses a builder already on the root, so calling this twice does not add a second one.
CastBuilder& Builder(SceneObject& root) {
    CastBuilder* builder = root.GetComponent<CastBuilder>();
    return builder ? *builder : *root.AddComponent<CastBuilder>();
}

}  // namespace

// Major stages count from 1, so major 3 reads entry 2 of the list. A missing file, broken JSON, a
// stage out of range or a field of the wrong type gives an empty list rather than an error.
std::vector<std::string> PlainKindsOf(int major) {
    std::vector<std::string> kinds;
    auto text = Assets::LoadText("data/stage_tuning.json");
    if (!text) return kinds;
    // With exceptions switched off, broken text gives a discarded value, which fails the is_object
    // test below.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("normal") || !doc["normal"].is_array()) return kinds;
    const nlohmann::json& stages = doc["normal"];
    if (major < 1 || static_cast<size_t>(major) > stages.size()) return kinds;
    const nlohmann::json& stage = stages[static_cast<size_t>(major - 1)];
    if (!stage.is_object() || !stage.contains("m_NormalEnemy") || !stage["m_NormalEnemy"].is_array()) return kinds;
    // Entries without a prefab name are skipped. Repeats are kept, and as Summon draws from the
    // list at random, a kind listed twice is drawn twice as often.
    for (const nlohmann::json& e : stage["m_NormalEnemy"])
        if (e.is_object() && e.contains("m_Prefab") && e["m_Prefab"].is_string()) kinds.push_back(e["m_Prefab"].get<std::string>());
    return kinds;
}

// An unknown kind adds nothing, so the root is left without a boss class of its own.
void AddFighter(SceneObject& root, const std::string& kind) {
    if (kind == "BossGolem1") root.AddComponent<EnemyGolemBoss1Actor>();
    else if (kind == "BossGolem2") root.AddComponent<EnemyGolemBoss2Actor>();
    else if (kind == "BossGolem3") root.AddComponent<EnemyGolemBoss3Actor>();
    else if (kind == "BossBandit2") root.AddComponent<EnemyBanditBoss2Actor>();
    else if (kind == "BossPhantom2") root.AddComponent<EnemyPhontomBoss2Actor>();
    else if (kind == "BossShadow3") root.AddComponent<EnemyShadowBoss3Actor>();
    else if (kind == "BossDN3") root.AddComponent<EnemyDNBoss3Actor>();
    else if (kind == "BossOrge3") root.AddComponent<EnemyOrgeBoss3Actor>();
}

// `boss` must be the fighter AddFighter put on this root for the same `kind`; with another class
// the casts below would write to fields that are not there.
void Dress(SceneObject& root, EnemyActor& boss, const std::string& kind, int major) {
    // The floor keeps the warning visible for a short range: an AttackRange of 1 still gives a
    // reach of 1.5 and a disk 2.4 across.
    const float reach = std::max(1.5f, boss.m_Info.AttackRange);
    if (kind == "BossGolem1" || kind == "BossGolem3") {
        // Taken for both kinds, so the third golem's class must stay derived from the first's.
        auto& golem = static_cast<EnemyGolemBoss1Actor&>(boss);
        AddAttackArea(root, boss, reach);
        AddGroundBlow(root, golem);
        boss.m_SAType = SpecialAttackFactory::Type::SPRINT;
        if (kind == "BossGolem1") {
            auto* summoner = root.AddComponent<Boss1Extension>();
            // If this list is empty, Boss1Extension::Pause starts no timer and the boss fights
            // alone.
            summoner->m_EnemyPrefabs = SummonsOf(major);
            summoner->m_HitGroundParticle = Tpl("GolemGroundBurst");
        } else {
            auto& third = static_cast<EnemyGolemBoss3Actor&>(boss);
            Builder(root);
            third.m_CastPunchPrefab = Tpl("GolemPunch");
            third.m_CastPunchSoundId = "golem_punch";
            boss.m_MagicCastPrefab = Tpl("EnemyBolt");
            // The ground blow shakes the camera too (no summoner: its death would take the stage).
            root.AddComponent<ActorAttackExtension>();
        }
    } else if (kind == "BossBandit2") {
        auto& bandit = static_cast<EnemyBanditBoss2Actor&>(boss);
        boss.m_SAType = SpecialAttackFactory::Type::SPRINT;
        SceneObject& run = root.CreateChild("RunSound");
        auto* source = run.AddComponent<AudioSource>();
        source->SetClip(AudioClips::Get("enemy_run"));
        source->SetLoop(true);
        // Silent until something starts it; once started, it loops until it is stopped.
        source->SetPlayOnAwake(false);
        bandit.m_RunAudioSource = source;
        // Each charge's end calls up helpers: the major stage's plain kinds.
        root.AddComponent<SpawnExtension>()->m_EnemyPrefabs = SummonsOf(major);
    } else if (kind == "BossGolem2") {
        auto& golem = static_cast<EnemyGolemBoss2Actor&>(boss);
        Builder(root);
        // The same template and sound as the third golem's, so a change to GolemPunch shows on
        // both bosses.
        golem.m_CastPunchPrefab = Tpl("GolemPunch");
        golem.m_CastPunchSoundId = "golem_punch";
    } else if (kind == "BossPhantom2") {
        auto& phantom = static_cast<EnemyPhontomBoss2Actor&>(boss);
        phantom.m_CastGroundPrefab = Tpl("GroundHazard");
        phantom.m_LaserPrefab = Tpl("BossLaser");
    } else if (kind == "BossShadow3") {
        auto& shadow = static_cast<EnemyShadowBoss3Actor&>(boss);
        shadow.m_MeteoPrefab = Tpl("MeteorRain");
        shadow.m_MeteoRange = Tpl("MeteorMarker");
        // The spread: its own shot fanned out.
        shadow.m_Info.ProjectileCount = 4;
        shadow.m_Info.ProjectileDegree = 15;
    } else if (kind == "BossDN3") {
        auto& lord = static_cast<EnemyDNBoss3Actor&>(boss);
        lord.m_EnemyPrefabs = SummonsOf(major);
        lord.m_MeteoPrefab = Tpl("BossMeteorLob");
    } else if (kind == "BossOrge3") {
        AddAttackArea(root, boss, reach);
        Builder(root);
        boss.m_MagicCastPrefab = Tpl("EnemyLob");
    }
}

}  // namespace BossTemplates
