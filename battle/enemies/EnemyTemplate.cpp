#include "battle/enemies/EnemyTemplate.h"

#include <algorithm>
#include <cctype>

#include "battle/actors/FighterBody.h"
#include "battle/actors/ActorManager.h"
#include "battle/combat/CastBuilder.h"
#include "battle/combat/CastTemplates.h"
#include "battle/enemies/BossTemplates.h"
#include <cstdlib>
#include <cstring>
#include "engine/platform/Assets.h"
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include "battle/hud/DamageText.h"
#include "engine/nav/NavAgent.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/Material.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "foundation/ResourceManager.h"
#include "foundation/views/ProgressBar.h"
#include "foundation/views/UiBuild.h"
#include "engine/db/TableDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "tables/E_AllStageActorData.h"
#include "tables/E_StageActorData.h"
#include "tables/E_EnemyInfo.h"

using namespace engine;

namespace EnemyTemplate {

float LabelSize(float bodySize) {
    // A third of the body, but never under the height two letters stay readable at on a
    // 540 x 960 window (about 13 pixels): the small kinds (bats and their young) would be smudges.
    constexpr float kReadableLabel = 0.28f;
    return std::max(bodySize * 0.3f, kReadableLabel);
}

void Dress(SceneObject& root, EnemyActor& fighter, const Look& look) {
    root.SetTag("Enemy");
    root.SetLayer(Layers::NameToLayer("Enemy"));
    FighterBodyLook bodyLook;
    bodyLook.letter = look.label;
    bodyLook.color = look.color;
    bodyLook.allySide = false;
    bodyLook.radius = look.size * 0.5f;
    FighterParts parts = BuildFighterBody(root, bodyLook);
    parts.ApplyTo(fighter);

    // The body's shape moves under the model, so a hit's scale punch shows on it.
    SceneObject& model = *parts.model;
    auto* shape = model.AddComponent<SpriteRenderer>();
    shape->m_Sprite = look.sprite;
    shape->m_Size = {look.size, look.size};
    shape->m_Color = look.color;
    shape->m_OutlineColor = Color(0.06f, 0.06f, 0.09f, 1);
    shape->m_ShowFacing = true;
    shape->m_Label = look.label;
    shape->m_LabelSize = LabelSize(look.size);
    shape->SetSortingOrder(20);
    if (auto* old = root.GetComponentExact<SpriteRenderer>()) old->SetEnabled(false);
    if (auto* lookComponent = root.GetComponent<FighterLook>()) lookComponent->m_Body.Reset(shape);

    auto* body = root.AddComponent<CircleCollider>();
    body->SetRadius(bodyLook.radius);
    auto* agent = root.AddComponent<NavAgent>();
    agent->SetRadius(bodyLook.radius * 0.9f);
    agent->SetSpeed(2.2f);
    agent->SetStoppingDistance(0.6f);
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(look.animator);
    fighter.m_Animator.Reset(animator);
    fighter.m_ActorType = Actor::Type::ENEMY;
}

namespace {
// How one kind looks and fights: its body, its controller and, for the ranged ones, its shot.
struct KindRow {
    const char* kind;
    const char* sprite;
    const char* pattern;
    Color color;
    const char* label;
    float size;
    const char* animator;
    const char* shot;  // empty: a melee kind that strikes by contact
    bool flying;
    bool boss;
};

const char* const kMajorSuffix = "_Major";

// Every kind reads apart: no two share shape, pattern, colour and label.
const KindRow kKinds[] = {
    {"EnemyArcher", "triangle", "solid", Color(0.35f, 0.7f, 0.25f, 1), "AR", 1.0f, "animators/enemy_ranged", "EnemyBolt", false, false},
    {"EnemyBat", "diamond", "stripes", Color(0.45f, 0.3f, 0.6f, 1), "BA", 0.6f, "animators/enemy_melee", "", true, false},
    {"EnemyClub", "box", "solid", Color(0.6f, 0.4f, 0.2f, 1), "CL", 1.1f, "animators/enemy_melee", "", false, false},
    {"EnemyDagger", "diamond", "solid", Color(0.75f, 0.75f, 0.8f, 1), "DA", 0.9f, "animators/enemy_ranged", "EnemyBounceBolt", false, false},
    {"EnemyDNCatapult", "box", "grid", Color(0.5f, 0.35f, 0.25f, 1), "CA", 1.3f, "animators/enemy_ranged", "EnemyLob", false, false},
    {"EnemyDNCrossbow", "triangle", "stripes", Color(0.3f, 0.3f, 0.4f, 1), "CB", 1.0f, "animators/enemy_ranged", "EnemyFastBolt", false, false},
    {"EnemyDNKnight", "capsule", "grid", Color(0.35f, 0.4f, 0.55f, 1), "KN", 1.3f, "animators/enemy_melee", "", false, false},
    {"EnemyDNSorcerer", "star", "dots", Color(0.55f, 0.2f, 0.7f, 1), "SO", 1.0f, "animators/enemy_ranged", "EnemyGuidedBolt", false, false},
    {"EnemyEvilMushroom", "circle", "dots", Color(0.85f, 0.2f, 0.25f, 1), "MU", 0.9f, "animators/enemy_melee", "", false, false},
    {"EnemyGhost", "heart", "solid", Color(0.8f, 0.85f, 0.95f, 1), "GH", 0.8f, "animators/enemy_appear", "", true, false},
    {"EnemyGoblin", "triangle", "checker", Color(0.4f, 0.6f, 0.2f, 1), "GO", 0.9f, "animators/enemy_appear", "", false, false},
    {"EnemyGuard", "box", "stripes", Color(0.7f, 0.6f, 0.3f, 1), "GU", 1.2f, "animators/enemy_ranged", "EnemyBolt", false, false},
    {"EnemyNymph", "heart", "dots", Color(0.3f, 0.75f, 0.7f, 1), "NY", 0.9f, "animators/enemy_ranged", "EnemyGuidedBolt", true, false},
    {"EnemyShade", "capsule", "solid", Color(0.25f, 0.2f, 0.3f, 1), "SH", 1.0f, "animators/enemy_melee", "", false, false},
    {"EnemyTarget", "ring", "solid", Color(0.9f, 0.85f, 0.2f, 1), "TG", 1.0f, "animators/enemy_melee", "", false, false},
    {"EnemyWolf", "circle", "stripes", Color(0.55f, 0.55f, 0.6f, 1), "WO", 1.0f, "animators/enemy_breath", "", false, false},
    {"EnemyBatChild", "diamond", "dots", Color(0.55f, 0.4f, 0.7f, 1), "BC", 0.5f, "animators/enemy_melee", "", true, false},
    {"EnemyGhostChild", "heart", "dots", Color(0.85f, 0.9f, 1.f, 1), "GC", 0.55f, "animators/enemy_appear", "", true, false},
    {"EnemyDNKnightBoss", "capsule", "checker", Color(0.3f, 0.35f, 0.6f, 1), "KB", 1.3f, "animators/enemy_melee", "", false, false},
    {"BossGolem1", "box", "checker", Color(0.5f, 0.45f, 0.4f, 1), "G1", 2.4f, "animators/boss_golem1", "", false, true},
    {"BossGolem2", "box", "grid", Color(0.45f, 0.5f, 0.55f, 1), "G2", 2.4f, "animators/boss_golem2", "", false, true},
    {"BossGolem3", "box", "dots", Color(0.55f, 0.35f, 0.3f, 1), "G3", 2.6f, "animators/boss_golem3", "", false, true},
    {"BossBandit2", "capsule", "stripes", Color(0.7f, 0.3f, 0.2f, 1), "B2", 2.0f, "animators/boss_bandit2", "", false, true},
    {"BossDN3", "star", "grid", Color(0.25f, 0.25f, 0.45f, 1), "D3", 2.2f, "animators/boss_dn3", "EnemyGuidedBolt", false, true},
    {"BossOrge3", "circle", "checker", Color(0.45f, 0.6f, 0.3f, 1), "O3", 2.6f, "animators/boss_orge3", "", false, true},
    {"BossPhantom2", "diamond", "grid", Color(0.6f, 0.5f, 0.85f, 1), "P2", 2.2f, "animators/boss_phantom2", "", false, true},
    {"BossShadow3", "star", "stripes", Color(0.2f, 0.15f, 0.25f, 1), "S3", 2.4f, "animators/boss_shadow3", "EnemyFastBolt", false, true},
};

// The kinds with a special attack, and the controller that plays it.
struct SpecialRow {
    const char* kind;
    SpecialAttackFactory::Type type;
    const char* animator;
};
const SpecialRow kSpecials[] = {
    {"EnemyDNCrossbow", SpecialAttackFactory::Type::MULTIPLE_SHOT, "animators/enemy_multishot"},
    {"EnemyDNKnight", SpecialAttackFactory::Type::SPRINT, "animators/enemy_sprint"},
    {"EnemyDNKnightBoss", SpecialAttackFactory::Type::SPRINT, "animators/enemy_sprint"},
};

const SpecialRow* SpecialOf(const std::string& kind) {
    for (const SpecialRow& s : kSpecials)
        if (kind == s.kind) return &s;
    return nullptr;
}

// The rows of major stage `major` (from 1) by kind (children and the knight's boss copy take
// their parent's).
std::map<std::string, E_EnemyInfo*> StageRows(int major) {
    std::map<std::string, E_EnemyInfo*> rows;
    StageUnitDatabase::Instance();  // the save file, when there is one, is loaded first
    DbTable* table = TableDatabase::Instance().TableByName("StageActorData");
    auto* data = EntityCast<E_StageActorData>(
        table ? table->RowById(EntityId::FromText(StageUnitDatabase::kStageActorDataId)) : nullptr);
    std::vector<E_AllStageActorData*>* stages = data ? data->f_AllStageActorData() : nullptr;
    const size_t index = static_cast<size_t>(major - 1);
    if (major < 1 || !stages || stages->size() <= index || !(*stages)[index]) return rows;
    std::vector<E_EnemyInfo*>* enemiesRef = (*stages)[index]->f_EnemyInfo();
    if (!enemiesRef) return rows;
    const std::vector<E_EnemyInfo*> enemies = *enemiesRef;
    for (E_EnemyInfo* info : enemies)
        if (info) rows[info->f_prefab().name] = info;
    return rows;
}

E_EnemyInfo* RowOf(const std::map<std::string, E_EnemyInfo*>& rows, std::string kind) {
    if (kind == "EnemyBatChild") kind = "EnemyBat";
    if (kind == "EnemyGhostChild") kind = "EnemyGhost";
    if (kind == "EnemyDNKnightBoss") kind = "EnemyDNKnight";
    auto it = rows.find(kind);
    return it == rows.end() ? nullptr : it->second;
}

void ApplyRow(EnemyActor& enemy, E_EnemyInfo* row, float stageHealth, float stageDps) {
    if (!row) return;
    ActorInfo& info = enemy.m_Info;
    info.MaxHealth = info.Health = row->f_health();
    info.Damage = row->f_damage();
    info.AttackRange = row->f_attackRange();
    // The notice range stays the fighter's default: the rows' 5-11 units leave a stage's far
    // enemies standing until the hero walks up to them, and the arenas are small enough that
    // every enemy should join the fight.
    info.AutoAttackRange = std::max(info.AutoAttackRange, row->f_autoAttackRange());
    info.MoveSpeed = row->f_moveSpeed();
    // The stage hands each enemy a share of its totals; the share keeps a stage-1 fighter at
    // the numbers of its row.
    if (stageHealth > 0) enemy.m_HealthWeight = row->f_health() / stageHealth;
    if (stageDps > 0) enemy.m_DamageWeight = row->f_damage() / stageDps;
}

// The first major stage's default totals, which the weights are measured against.
void StageOneTotals(float& health, float& dps) {
    health = 550.f;
    dps = 55.f;
    auto text = Assets::LoadText("data/stage_tuning.json");
    if (!text) return;
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("normal") || !doc["normal"].is_array() || doc["normal"].empty()) return;
    const nlohmann::json& first = doc["normal"][0];
    if (first.contains("m_DefaultTotalHealth") && first["m_DefaultTotalHealth"].is_number())
        health = first["m_DefaultTotalHealth"].get<float>();
    if (first.contains("m_DefaultDPS") && first["m_DefaultDPS"].is_number()) dps = first["m_DefaultDPS"].get<float>();
}

void BuildKind(SceneObject& root, const KindRow& k, E_EnemyInfo* row, float stageHealth, float stageDps, int major) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    Look look;
    look.sprite = k.sprite;
    look.size = k.size;
    look.color = k.color;
    look.label = k.label;
    look.animator = k.animator;
    const SpecialRow* special = SpecialOf(k.kind);
    if (special) look.animator = special->animator;
    // A boss's own fighter goes on first; the shared dressing then finds it.
    if (k.boss) BossTemplates::AddFighter(root, k.kind);
    else AddKind(root, k.kind);
    EnemyActor& enemy = Build<EnemyActor>(root, look);
    if (FighterLook* body = root.GetComponent<FighterLook>())
        if (SpriteRenderer* shape = body->m_Body.Get()) {
            shape->m_Pattern = k.pattern;
            shape->m_PatternColor = Color(0, 0, 0, 0.3f);
        }
    const bool ranged = k.shot[0] != '\0';
    enemy.m_AttackByCollision = !ranged;
    enemy.m_IsBoss = k.boss;
    enemy.m_IsFlyingUnit = k.flying;
    if (special) enemy.m_SAType = special->type;
    if (ranged) {
        root.AddComponent<CastBuilder>();
        if (registry.Has(k.shot)) enemy.m_MagicCastPrefab.Reset(registry.Get(k.shot));
    }
    ApplyRow(enemy, row, stageHealth, stageDps);
    if (NavAgent* agent = root.GetComponent<NavAgent>()) {
        if (enemy.m_Info.MoveSpeed > 0) agent->SetSpeed(enemy.m_Info.MoveSpeed);
        agent->SetStoppingDistance(std::max(0.6f, enemy.m_Info.AttackRange * 0.8f));
    }
    // The row gives the damage per attack; the clip does not derive it.
    enemy.m_IsDamageAssigned = true;
    if (k.boss) BossTemplates::Dress(root, enemy, k.kind, major);
    else DressKind(root, enemy, k.kind);
}

const KindRow* FindKind(const std::string& kind) {
    for (const KindRow& k : kKinds)
        if (kind == k.kind) return &k;
    return nullptr;
}

}  // namespace

std::string VariantName(const std::string& kind, int major) { return kind + kMajorSuffix + std::to_string(major); }

SceneObject* EnsureStageVariant(const std::string& kind, int major) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    const std::string name = VariantName(kind, major);
    if (registry.Has(name)) return registry.Get(name);
    const KindRow* k = FindKind(kind);
    if (!k || major < 1) return nullptr;
    E_EnemyInfo* row = RowOf(StageRows(major), kind);
    if (!row) return nullptr;
    float stageHealth = 0, stageDps = 0;
    StageOneTotals(stageHealth, stageDps);
    EnsureCastTemplates();
    return &registry.Register(name, [&](SceneObject& root) { BuildKind(root, *k, row, stageHealth, stageDps, major); });
}

SceneObject* MakeNamedVariant(const std::string& name) {
    const size_t at = name.rfind(kMajorSuffix);
    if (at == std::string::npos) return nullptr;
    const char* digits = name.c_str() + at + std::strlen(kMajorSuffix);
    char* end = nullptr;
    const long major = std::strtol(digits, &end, 10);
    if (end == digits || *end != '\0' || major < 1 || major > 1000) return nullptr;
    return EnsureStageVariant(name.substr(0, at), static_cast<int>(major));
}

void RegisterPlainKinds() {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    EnsureCastTemplates();
    // The tables load on first use: a stage opened straight from the command line reaches here
    // before anything else has read them.
    const std::map<std::string, E_EnemyInfo*> rows = StageRows(1);
    float stageHealth = 0, stageDps = 0;
    StageOneTotals(stageHealth, stageDps);
    auto registerKind = [&](const KindRow& k) {
        if (registry.Has(k.kind)) return;
        E_EnemyInfo* row = RowOf(rows, k.kind);
        registry.Register(k.kind, [&](SceneObject& root) { BuildKind(root, k, row, stageHealth, stageDps, 1); });
    };
    // The children first: their parents' templates point at them.
    for (const KindRow& k : kKinds)
        if (IsChildKind(k.kind)) registerKind(k);
    for (const KindRow& k : kKinds) registerKind(k);
    // The boss stages' copies are many and each stage needs a few: made when a map asks.
    ActorManager::SetTemplateMaker(&MakeNamedVariant);
}

void AddSharedAssets(Scene& scene) {
    ResourceManager* resources = scene.FindObjectOfType<ResourceManager>(true);
    if (!resources) resources = scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    if (resources->m_Flash.empty()) resources->m_Flash = "flash";
    if (!resources->m_Smoke) {
        TemplateRegistry& registry = TemplateRegistry::Instance();
        SceneObject* smoke = registry.Has("KillSmoke") ? registry.Get("KillSmoke") : &registry.Register("KillSmoke", [](SceneObject& root) {
            auto* puff = root.AddComponent<ParticleSystem>();
            puff->m_StartColor = Color(0.75f, 0.75f, 0.78f, 0.8f);
            puff->m_StartSize = 0.6f;
            puff->m_StartSpeed = 1.2f;
            puff->m_StartLifetime = 0.8f;
            puff->m_EndSize = 2.f;
            puff->m_RateOverTime = 0.f;
            puff->m_BurstCount = 14;
            puff->m_ShapeAngle = 180.f;
            puff->SetSortingOrder(40);
        });
        resources->m_Smoke.Reset(smoke);
    }
    if (!resources->m_SprintAreaPrefab) {
        TemplateRegistry& registry = TemplateRegistry::Instance();
        // A unit strip from its origin along local -z: the special attacks scale it to (width,
        // 1, length) and turn it half round, so it reaches forward to what stops the attack.
        SceneObject* area = registry.Has("SprintArea") ? registry.Get("SprintArea") : &registry.Register("SprintArea", [](SceneObject& root) {
            SceneObject& shape = root.CreateChild("Sprite");
            auto* sr = shape.AddComponent<SpriteRenderer>();
            sr->m_Sprite = "box";
            sr->m_Size = {1.f, 1.f};
            sr->m_Offset = {0.f, -0.5f};
            sr->m_Color = Color(0.95f, 0.15f, 0.12f, 1.f);
            // The fade runs the colour's alpha to 1; the material keeps the strip see-through.
            auto see = std::make_shared<Material>();
            see->SetColor(Color(1.f, 1.f, 1.f, 0.5f));
            sr->SetSharedMaterial(see);
            sr->SetSortingOrder(5);
        });
        resources->m_SprintAreaPrefab.Reset(area);
    }
}

}  // namespace EnemyTemplate
