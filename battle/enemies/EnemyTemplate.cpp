#include "battle/enemies/EnemyTemplate.h"

#include <cctype>

#include "battle/actors/FighterBody.h"
#include "battle/hud/DamageText.h"
#include "engine/nav/NavAgent.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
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
namespace {
// "EnemyDNKnight" -> "DNKNIGHT", cut to fit on the body.
std::string LabelOf(const std::string& kind) {
    std::string s = kind.rfind("Enemy", 0) == 0 ? kind.substr(5) : kind;
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::toupper(static_cast<unsigned char>(c)));
    return out.substr(0, 6);
}
}  // namespace

void Dress(SceneObject& root, EnemyActor& fighter, const Look& look) {
    root.SetTag("Enemy");
    root.SetLayer(Layers::NameToLayer("Enemy"));
    FighterBodySpec spec;
    spec.letter = look.label;
    spec.color = look.color;
    spec.allySide = false;
    spec.radius = look.size * 0.5f;
    FighterParts parts = BuildFighterBody(root, spec);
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
    shape->m_LabelSize = look.size * 0.3f;
    shape->SetSortingOrder(20);
    if (auto* old = root.GetComponentExact<SpriteRenderer>()) old->SetEnabled(false);
    if (auto* lookComponent = root.GetComponent<FighterLook>()) lookComponent->m_Body.Reset(shape);

    auto* body = root.AddComponent<CircleCollider>();
    body->SetRadius(spec.radius);
    auto* agent = root.AddComponent<NavAgent>();
    agent->SetRadius(spec.radius * 0.9f);
    agent->SetSpeed(2.2f);
    agent->SetStoppingDistance(0.6f);
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(look.animator);
    fighter.m_Animator.Reset(animator);
    fighter.m_ActorType = Actor::Type::ENEMY;
}

void RegisterPlainKinds() {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    StageUnitDatabase::Instance();  // the save file, when there is one, is loaded first
    DbTable* table = TableDatabase::Instance().TableByName("StageActorData");
    auto* data = EntityCast<E_StageActorData>(
        table ? table->RowById(EntityId::FromText(StageUnitDatabase::kStageActorDataId)) : nullptr);
    std::vector<E_AllStageActorData*>* stagesRef = data ? data->f_AllStageActorData() : nullptr;
    if (!stagesRef) return;
    // Copies: the nested lists are refilled by the next read.
    const std::vector<E_AllStageActorData*> stages = *stagesRef;
    for (E_AllStageActorData* stage : stages) {
        std::vector<E_EnemyInfo*>* enemiesRef = stage ? stage->f_EnemyInfo() : nullptr;
        if (!enemiesRef) continue;
        const std::vector<E_EnemyInfo*> enemies = *enemiesRef;
        for (E_EnemyInfo* info : enemies) {
            if (!info) continue;
            const std::string kind = info->f_prefab().name;
            if (kind.empty() || registry.Has(kind) || kind.rfind("Boss", 0) == 0) continue;
            const bool ranged = info->f_attackRange() > 3.f;
            Look look;
            look.label = LabelOf(kind);
            if (ranged) {
                look.sprite = "diamond";
                look.color = Color(0.9f, 0.45f, 0.15f, 1);
                look.animator = "animators/enemy_ranged";
            }
            registry.Register(kind, [&](SceneObject& root) {
                EnemyActor& enemy = Build<EnemyActor>(root, look);
                enemy.m_AttackByCollision = !ranged;
                // The stage's numbers give the damage per attack; the clip does not derive it.
                enemy.m_IsDamageAssigned = true;
            });
        }
    }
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
}

}  // namespace EnemyTemplate
