/*
 * Builds the pickup templates in code and equips a scene to drop them. Make registers a template
 * on first request and returns the same object afterwards, so the pool and the spawners agree on
 * one prefab per kind. AddToScene first sets up the pool, then creates one spawner for each
 * template.
 */
#include "battle/stage/LootBuild.h"

#include "battle/stage/FieldLoot.h"
#include "battle/stage/LootSpawner.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/ObjectPool.h"

using namespace engine;

namespace LootBuild {
namespace {
// A picked-up thing seen from above: a shape in the air over its shadow.
SpriteRenderer& Model(SceneObject& root, const char* sprite, glm::vec2 size, Color color, Color outline) {
    // The sprite sits on a child so that FieldLoot can spin it while the hop moves the root.
    SceneObject& model = root.CreateChild("Model");
    auto* r = model.AddComponent<SpriteRenderer>();
    r->m_Sprite = sprite;
    r->m_Size = size;
    r->m_Color = color;
    r->m_OutlineColor = outline;
    r->m_ShowHeight = true;
    // Leaves room for the equipment effects: the glow draws at 59, below the box, and the sparks
    // at 61, above it.
    r->SetSortingOrder(60);
    return *r;
}

template <class Pickup>
SceneObject& Make(const char* name, const std::function<void(SceneObject&, Pickup&)>& dress) {
    TemplateRegistry& registry = TemplateRegistry::Instance();
    // The name is the key: a second call with a known name returns the stored template and never
    // runs dress, so two looks need two names.
    if (SceneObject* t = registry.Has(name) ? registry.Get(name) : nullptr) return *t;
    return registry.Register(name, [&](SceneObject& root) {
        auto* pickup = root.AddComponent<Pickup>();
        dress(root, *pickup);
    });
}
}  // namespace

SceneObject& CoinTemplate() {
    return Make<FieldCoin>("FieldCoin", [](SceneObject& root, FieldCoin& coin) {
        SpriteRenderer& r = Model(root, "circle", {0.42f, 0.42f}, Color::FromRGBA8(245, 197, 66), Color::FromRGBA8(156, 111, 0));
        r.m_Label = "G";
        r.m_LabelColor = Color::FromRGBA8(120, 80, 0);
        r.m_LabelSize = 0.26f;
        // Without this reference the pickup would still hop and fly, but FieldLoot would have
        // nothing to spin.
        coin.m_Model.Reset(&r.Owner());
    });
}

SceneObject& SilverCoinTemplate() {
    // The same FieldCoin component under another name, which gives silver coins their own template
    // and pool entry while they are collected like gold ones.
    return Make<FieldCoin>("SilverFieldCoin", [](SceneObject& root, FieldCoin& coin) {
        SpriteRenderer& r = Model(root, "circle", {0.42f, 0.42f}, Color::FromRGBA8(205, 212, 222), Color::FromRGBA8(110, 118, 130));
        coin.m_Model.Reset(&r.Owner());
    });
}

SceneObject& HeartTemplate() {
    return Make<FieldHeart>("FieldHeart", [](SceneObject& root, FieldHeart& heart) {
        SpriteRenderer& r = Model(root, "heart", {0.5f, 0.5f}, Color::FromRGBA8(255, 77, 109), Color::FromRGBA8(140, 28, 51));
        heart.m_Model.Reset(&r.Owner());
    });
}

SceneObject& ItemTemplate() {
    return Make<FieldItem>("FieldItem", [](SceneObject& root, FieldItem& item) {
        // The grey is only a starting colour; FieldItem::AppearEvent paints the box in its grade
        // colour on each appearance.
        SpriteRenderer& r = Model(root, "box", {0.5f, 0.5f}, Color::FromRGBA8(170, 170, 170), Color::FromRGBA8(30, 30, 30));
        r.m_Pattern = "grid";
        item.m_Model.Reset(&r.Owner());
        // The glow of better grades: a soft disc under the box and a column of sparks.
        SceneObject& radial = root.CreateChild("RadialParticle");
        auto* glow = radial.AddComponent<ParticleSystem>();
        glow->SetSortingOrder(59);
        glow->m_Loop = true;
        // 40 particles a second living 0.6 seconds keep about 24 alive, each drifting about 0.18
        // units.
        glow->m_RateOverTime = 40.f;
        glow->m_StartSize = 0.9f;
        glow->m_StartSpeed = 0.3f;
        glow->m_StartLifetime = 0.6f;
        item.m_RadialParticle.Reset(glow);
        SceneObject& column = root.CreateChild("ColumnParticle");
        auto* sparks = column.AddComponent<ParticleSystem>();
        sparks->SetSortingOrder(61);
        sparks->m_Loop = true;
        sparks->m_RateOverTime = 14.f;
        sparks->m_StartSize = 0.14f;
        sparks->m_StartSpeed = 1.2f;
        sparks->m_StartLifetime = 0.5f;
        sparks->m_ShapeAngle = 180.f;
        // FieldItem switches this object off for grade 0 and tints it for higher grades.
        item.m_ColumnParticle.Reset(sparks);
    });
}

void AddToScene(Scene& scene) {
    // The pool fills its lists when it is created: the scene's own pool takes the pickups
    // while the scene is being built; a scene already running gets a pool of its own.
    ObjectPool* pool = scene.FindObjectOfType<ObjectPool>(true);
    SceneObject* fresh = nullptr;
    if (!pool || scene.Live()) {
        fresh = &scene.CreateObject("LootPool");
        // Inactive while the component is added, so the pool doesn't fill itself before its
        // entries are listed below; activating it afterwards starts it with the full list.
        fresh->SetActive(false);
        pool = fresh->AddComponent<ObjectPool>();
    }
    // A stage of plain kills plus a boss drop.
    pool->m_ObjectPoolInfo.Add(&CoinTemplate(), 80);
    pool->m_ObjectPoolInfo.Add(&SilverCoinTemplate(), 4);
    pool->m_ObjectPoolInfo.Add(&HeartTemplate(), 10);
    // Five matches the default run limit in ItemSpawner, so raising that limit means looking at
    // this number too.
    pool->m_ObjectPoolInfo.Add(&ItemTemplate(), 5);
    if (fresh) fresh->SetActive(true);

    SceneObject& spawners = scene.CreateObject("LootSpawners");
    // Spawners ask the pool for copies by this pointer, so it has to be the same template that was
    // added to the pool above.
    spawners.CreateChild("CoinSpawner").AddComponent<CoinSpawner>()->m_LootPrefab.Reset(&CoinTemplate());
    spawners.CreateChild("SilverCoinSpawner").AddComponent<SilverCoinSpawner>()->m_LootPrefab.Reset(&SilverCoinTemplate());
    spawners.CreateChild("HeartSpawner").AddComponent<HeartSpawner>()->m_LootPrefab.Reset(&HeartTemplate());
    spawners.CreateChild("ItemSpawner").AddComponent<ItemSpawner>()->m_LootPrefab.Reset(&ItemTemplate());
}
}  // namespace LootBuild
