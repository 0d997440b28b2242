#include "battle/enemies/EnemyTemplate.h"

#include <cctype>

#include "battle/hud/DamageText.h"
#include "engine/anim/Animator.h"
#include "engine/assets/TemplateRegistry.h"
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
    auto* body = root.AddComponent<CapsuleCollider>();
    body->SetRadius(look.size * 0.5f);

    SceneObject& model = root.CreateChild("Model");
    auto* shape = model.AddComponent<SpriteRenderer>();
    shape->m_Sprite = look.sprite;
    shape->m_Size = {look.size, look.size};
    shape->m_Color = look.color;
    shape->m_OutlineColor = Color(0.05f, 0.05f, 0.08f, 1);
    shape->m_ShowFacing = true;
    shape->m_Label = look.label;
    shape->m_LabelSize = look.size * 0.3f;
    shape->SetSortingOrder(20);
    fighter.m_Model.Reset(&model);

    SceneObject& ring = root.CreateChild("Selection");
    auto* marker = ring.AddComponent<SpriteRenderer>();
    marker->m_Sprite = "ring";
    marker->m_Size = {look.size * 1.5f, look.size * 1.5f};
    marker->m_Color = Color(1.f, 0.9f, 0.3f, 0.9f);
    marker->SetSortingOrder(19);
    ring.SetActive(false);
    fighter.m_Selection.Reset(&ring);

    // The bar floats over the body; its size is set at start-up.
    SceneObject& barCanvas = root.CreateChild("HealthBar");
    barCanvas.AddComponent<RectTransform>()->SetSizeDelta({50, 13});
    barCanvas.AddComponent<Canvas>()->SetRenderMode(RenderMode::WorldSpace);
    barCanvas.GetTransform().SetLocalPosition({0, 0, look.size * 0.5f + 0.35f});
    SceneObject& barObject = UiBuild::Rect(barCanvas, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 13});
    Lumbra::ProgressBar& bar = UiBuild::AddBar(barObject, {50, 13}, Color::FromRGBA8(230, 60, 60),
                                               Color::FromRGBA8(250, 230, 120), Color::FromRGBA8(20, 20, 26));
    bar.m_IsUnitGauge = true;
    fighter.m_HealthBar.Reset(&bar);

    root.CreateChild("DamageText").AddComponent<DamageTextGenerator>();
    auto* animator = root.AddComponent<Animator>();
    animator->SetController(look.animator);
    fighter.m_Animator.Reset(animator);
    fighter.m_ActorType = Actor::Type::ENEMY;
}

void RegisterPlainKinds() {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    DbTable* table = TableDatabase::HasInstance() ? TableDatabase::Instance().TableByName("StageActorData") : nullptr;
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
