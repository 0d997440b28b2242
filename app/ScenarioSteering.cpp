#include "app/ScenarioSteering.h"

#include <vector>

#include <cmath>
#include <cstdio>

#include "app/SceneTypeIndex.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardDeckView.h"
#include "battle/stage/StageManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace app {
namespace {

constexpr int kMaxCorners = 32;
// The context's phases: 0 finger up, 1 finger on the stick, kReviving tapping the revive offer,
// from kChoosing answering a card choice.
constexpr int kReviving = 5;
constexpr int kChoosing = 10;
// The revive offer's button that watches an advert.
const std::string kReviveButton = "AdsRevive";

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

Actor* NearestLivingEnemy(const glm::vec3& from) {
    static std::vector<Actor*> actors;
    Lookups().actors.All(actors);
    Actor* nearest = nullptr;
    float best = 0;
    for (Actor* actor : actors) {
        if (actor->ActorType() != Actor::Type::ENEMY || actor->IsDead() || !actor->Owner().ActiveInHierarchy()) continue;
        float d = GroundDistance(actor->Owner().GetTransform().Position(), from);
        if (!nearest || d < best) {
            nearest = actor;
            best = d;
        }
    }
    return nearest;
}

// The open door's trigger, where walking in moves on; none while the door is closed.
engine::SceneObject* OpenDoorTrigger() {
    StageManager* stage = StageManager::Instance();
    Kelvane::Door* door = stage ? stage->m_NextStageDoor.Get() : nullptr;
    if (!door || !door->IsOpen() || !door->Owner().Parent()) return nullptr;
    return door->Owner().Parent()->Find("ToNextStage");
}

void Lift(StepContext& c) {
    if (c.phase != 1) return;
    glm::vec2 p = c.point;
    c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
    c.phase = 0;
}

}  // namespace

StepState Steer(StepContext& c, const std::function<bool(StepContext&)>& until, const std::string& untilText) {
    if (until(c)) {
        if (c.tap.down) {  // a tap under way is finished before the step ends
            glm::vec2 p = c.tap.point;
            c.session.platform.Queue([p] { engine::Input::PointerUp(p); });
            c.tap = {};
            return StepState::Done;
        }
        if (c.phase != 1) return StepState::Passed;
        Lift(c);
        return StepState::Done;
    }
    const int64_t limit = c.step.value("frames", int64_t{3600});
    engine::Scene* scene = c.engine.Scenes().ActiveScene();
    engine::Joystick* stick = scene ? Lookups().sticks.First() : nullptr;
    PlayerActor* hero = scene ? Lookups().heroes.First() : nullptr;
    if (c.frame >= limit) {
        int enemies = 0;
        if (scene)
            for (Actor* a : scene->FindObjectsOfType<Actor>()) enemies += a->ActorType() == Actor::Type::ENEMY && !a->IsDead();
        std::string hero_state = !hero ? "no hero" : hero->IsDead() ? "the hero is dead" : "hero health " + std::to_string(int(hero->GetInfo().Health));
        // Where the walk stood, for a failure that can be looked into with --stage.
        std::string where;
        auto at = [](const glm::vec3& p) {
            char text[48];
            std::snprintf(text, sizeof text, " at (%.1f, %.1f)", p.x, p.z);
            return std::string(text);
        };
        if (hero) {
            const glm::vec3 from = hero->Owner().GetTransform().Position();
            where = ", hero" + at(from);
            if (Actor* e = NearestLivingEnemy(from)) where += ", nearest enemy " + e->Owner().Name() + at(e->Owner().GetTransform().Position());
        }
        if (StageManager* stage = StageManager::Instance()) where += ", minor stage " + std::to_string(stage->minorStage());
        return c.Fail(untilText + " within " + std::to_string(limit) + " frames of steering (" + hero_state + ", " +
                      std::to_string(enemies) + " enemies alive" + where + ")");
    }
    // "revive": "advert" takes the revive offer by tapping its advert button when it comes up
    // (it comes only once the hero has fallen; an offer taken before stays behind, scaled to
    // nothing); a tap once begun is finished.
    if (c.phase != kReviving && (!hero || hero->IsDead()) && c.step.value("revive", std::string()) == "advert")
        if (engine::Button* revive = FindActiveButton(c.engine, kReviveButton);
            revive && revive->IsInteractable() && ButtonShown(*revive)) {
            Lift(c);
            c.phase = kReviving;
        }
    if (c.phase == kReviving) {
        // The offer grows from nothing (its panel scales up): the finger waits until it is in reach.
        if (TapOnceReachable(c, FindActiveButton(c.engine, kReviveButton), kReviveButton) == StepState::Done) c.phase = 0;
        return StepState::Running;
    }
    // "cards": a card choice that comes up on the way is answered ("keep", "use" or "close",
    // the candidate of "card_slot", 0 unless given), and the walk goes on.
    bool choiceUp = c.step.contains("cards") && CardChoiceWaiting(c.engine);
    if (c.phase == kChoosing && !choiceUp) {  // it went before a candidate was picked
        c.phase = 0;
        c.tap = {};
    }
    if (c.step.contains("cards") && (c.phase >= kChoosing || choiceUp)) {
        Lift(c);
        StepState chosen = ChooseCard(c, c.step.value("card_slot", 0), c.step["cards"].get<std::string>(), kChoosing);
        if (chosen == StepState::Done) c.phase = 0;
        return StepState::Running;
    }
    // The deck left open (a card choice closed over it) takes the stick's presses: a tap on the
    // field above the panel closes it, as a player would.
    CardDeckWrapperView* deck = scene ? Lookups().decks.First() : nullptr;
    if (deck && deck->IsOpen() && stick && !CardChoiceWaiting(c.engine)) {
        Lift(c);
        if (c.frame % 30 == 0) {
            const glm::vec2 tap(540.f, 1400.f);
            c.session.platform.Queue([tap] { engine::Input::PointerDown(tap); });
        } else if (c.frame % 30 == 1) {
            const glm::vec2 tap(540.f, 1400.f);
            c.session.platform.Queue([tap] { engine::Input::PointerUp(tap); });
        }
        return StepState::Running;
    }
    // The canvas takes presses over the stick (a card choice, a dialog): the finger waits. The
    // look walks the whole interface (done every frame it took a fifth of a scripted run), so a
    // finger on the stick looks every few frames, as a player's eye would, and a lifted one
    // looks only before it presses.
    constexpr int64_t kCoverLookEvery = 6;
    if (!stick || !hero || hero->IsDead() ||
        (c.phase == 1 && c.frame % kCoverLookEvery == 0 && engine::UiSystem::Raycast(stick->m_Center))) {
        Lift(c);
        return StepState::Running;
    }
    if (c.phase == 1 && !stick->IsHeld() && c.frame > 0) c.phase = 0;  // the stick let go (a scene change)

    const glm::vec3 from = hero->Owner().GetTransform().Position();
    Actor* enemy = NearestLivingEnemy(from);
    engine::SceneObject* door = enemy ? nullptr : OpenDoorTrigger();
    if (!enemy && !door) {
        Lift(c);
        return StepState::Running;
    }
    const glm::vec3 goal = enemy ? enemy->Owner().GetTransform().Position() : door->GetTransform().Position();

    glm::vec3 corners[kMaxCorners];
    const engine::NavMesh* mesh = engine::NavigationSystem::Of(c.engine).Mesh();
    int count = mesh ? mesh->StraightPath(from, goal, corners, kMaxCorners) : 0;
    bool straight = count <= 2;
    if (enemy && straight && GroundDistance(from, goal) <= hero->GetInfo().AttackRange * c.step.value("reach", 0.8f)) {
        Lift(c);  // in reach: a standing hero shoots
        return StepState::Running;
    }
    // The next corner of the path; past the mesh's end (the door lies beyond it) straight on.
    glm::vec3 next = goal;
    for (int i = 1; i < count; ++i)
        if (GroundDistance(corners[i], from) > 0.3f) {
            next = corners[i];
            break;
        }
    if (door && count > 0 && GroundDistance(corners[count - 1], from) < 0.6f) next = goal;
    glm::vec2 dir(next.x - from.x, next.z - from.z);
    if (glm::length(dir) < 1e-3f) dir = glm::vec2(goal.x - from.x, goal.z - from.z);
    if (glm::length(dir) < 1e-3f) dir = glm::vec2(0, 1);
    dir = glm::normalize(dir);

    const glm::vec2 base = stick->m_Center;
    if (c.phase != 1) {
        if (engine::UiSystem::Raycast(base)) return StepState::Running;  // covered: no press
        c.point = base;
        c.phase = 1;
        c.session.platform.Queue([base] { engine::Input::PointerDown(base); });
        return StepState::Running;
    }
    glm::vec2 p = base + dir * stick->m_Radius;
    c.point = p;
    c.session.platform.Queue([p] { engine::Input::PointerMove(p); });
    return StepState::Running;
}

}  // namespace app
