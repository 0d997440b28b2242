#pragma once
// The template every enemy kind is built on: body shape, model, "Selection" ring, own health
// bar on a world canvas, floating damage numbers, collider on "Enemy" and the animator. The
// kinds add their own component (an EnemyActor or a subclass) and their look; the plain melee
// and the bosses are rows of one table in RegisterPlainKinds.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

class EnemyActor;

namespace EnemyTemplate {

struct Look {
    std::string sprite = "circle";  // body shape
    float size = 0.8f;              // world units across
    engine::Color color{0.85f, 0.2f, 0.2f, 1};
    std::string label;               // a few capitals over the body
    std::string animator = "animators/enemy_melee";
};

// The height of the letters on a body of that size (world units).
float LabelSize(float bodySize);

// Dresses `root` as an enemy and returns its fighter (added as `Fighter` unless it has one).
template <class Fighter = EnemyActor>
Fighter& Build(engine::SceneObject& root, const Look& look);
// The shared part, for a fighter already on `root`.
void Dress(engine::SceneObject& root, EnemyActor& fighter, const Look& look);

// The kind's own fighter component on a template root, before the shared dressing (none for
// a name without one: the plain EnemyActor is added then).
EnemyActor* AddKind(engine::SceneObject& root, const std::string& kind);
// The kind's own parts after the dressing: child templates, hit volumes, the throw preview,
// the run sound, the breath.
void DressKind(engine::SceneObject& root, EnemyActor& enemy, const std::string& kind);
// The templates a parent kind splits into.
bool IsChildKind(const std::string& kind);

// The templates of every enemy kind and boss under the names the stage rows use ("EnemyClub",
// "BossGolem1", ...), with the stage-1 row's numbers and weights that keep a stage-1 fighter at them.
void RegisterPlainKinds();
// A kind with the numbers of major stage `major`'s row, under "<kind>_Major<n>": the boss stages
// name these, since their fighters are not rescaled to the stage. Made on first use; none for a
// kind or stage without a row.
std::string VariantName(const std::string& kind, int major);
engine::SceneObject* EnsureStageVariant(const std::string& kind, int major);
// The same from the full name ("BossGolem1_Major3"); none for a name of another form.
engine::SceneObject* MakeNamedVariant(const std::string& name);
// The flash material and the smoke puff the enemies take from the scene's shared assets.
void AddSharedAssets(engine::Scene& scene);

}  // namespace EnemyTemplate

#include "battle/enemies/EnemyActor.h"

template <class Fighter>
Fighter& EnemyTemplate::Build(engine::SceneObject& root, const Look& look) {
    Fighter* f = root.GetComponent<Fighter>();
    if (!f) f = root.AddComponent<Fighter>();
    Dress(root, *f, look);
    return *f;
}
