/*
 * Assembles the fighters' side of a battle scene and wires it together. Templates are registered
 * first, then the pools and roots are created, the hero is instantiated from its template, and the
 * manager is given references to all of these. The camera and the stick follow, since both need
 * the finished hero. The hero sits directly under AllyPool beside MinionRoot, so not every child
 * of that pool is a minion root.
 */
#include "battle/actors/BattleActorsScene.h"

#include "battle/actors/ActorManager.h"
#include "battle/actors/DebugActor.h"
#include "battle/actors/MinionRegenIcon.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/actors/HeroTemplates.h"
#include "battle/actors/JoystickController.h"
#include "battle/actors/MainCameraController.h"
#include "battle/actors/PlayerActor.h"
#include "battle/stage/Loot.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/Inventory.h"

using engine::Color;
using engine::SceneObject;

namespace {

// Straight down from 20 units above the hero; the lens comes from the screen's shape.
constexpr float kCameraHeight = 20.f;
constexpr float kCameraDamping = 0.25f;  // [Units: s]

void BuildCamera(engine::Scene& scene, SceneObject& hero) {
    SceneObject& camObj = scene.CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.AddComponent<engine::Camera>();
    SceneObject& rigObj = scene.CreateObject("CM vcam");
    auto* rig = rigObj.AddComponent<engine::VirtualCamera>();
    rig->SetFollow(&hero);
    rig->m_FollowOffset = {0, kCameraHeight, 0};
    // The rig trails the hero across the ground on x and z; y has no damping, so the height above
    // the hero is kept without lag.
    rig->m_Damping = {kCameraDamping, 0.f, kCameraDamping};
    rig->m_FieldOfView = 35.f;
    rig->m_CameraDistance = 33.f;
    rigObj.AddComponent<engine::CameraNoise>();
    // The controller is pointed at the following rig, not at the Camera object.
    scene.CreateObject("MainCameraController").AddComponent<MainCameraController>()->m_VirtualCamera.Reset(rig);
}

void BuildJoystick(engine::Scene& scene, PlayerActor& hero) {
    SceneObject& stickObj = scene.CreateObject("Joystick");
    auto* stick = stickObj.AddComponent<engine::Joystick>();
    // The field below the header and above the card hand takes the finger.
    stick->m_Area = {0.f, 280.f, 1080.f, 1300.f};
    // 540 is the middle of the 1080 width. With the radius of 150 the resting stick spans x 390 to
    // 690 and y 370 to 670, inside the touch area.
    stick->m_Center = {540.f, 520.f};
    stick->m_Radius = 150.f;
    stick->m_Floating = true;
    auto* controller = scene.CreateObject("JoystickController").AddComponent<JoystickController>();
    controller->m_Joystick = stick;
    controller->m_PlayerActor = &hero;
}

// Buttons for the developer; the panel is placed inactive and nothing in play opens it.
// The revive strip: a row of small tiles, one per minion, just under the battle header.
SceneObject& BuildMinionStrip(engine::Scene& scene) {
    SceneObject& canvas = UiBuild::Canvas(scene, "MinionStripCanvas", 5);
    // Anchored to both top corners, so the width is relative to the canvas: -40 with an offset of
    // 20 leaves 20 free at each side. The strip is 70 tall and starts 330 below the top.
    SceneObject& strip = UiBuild::Rect(canvas, "MinionRegenProgress", {0, 1}, {1, 1}, {0, 1}, {20, -330}, {-40, 70});
    strip.AddComponent<MinionRegenProgress>();
    return strip;
}

void BuildDebugPanel(engine::Scene& scene) {
    SceneObject& canvas = UiBuild::Canvas(scene, "DebugCanvas", 400);
    SceneObject& panel = UiBuild::Centered(canvas, "DebugActor", {0.5f, 0.5f}, {0, 0}, {600, 800});
    UiBuild::AddImage(panel, Color(0, 0, 0, 0.7f));
    auto* debug = panel.AddComponent<DebugActor>();
    struct Entry {
        const char* label;
        void (DebugActor::*action)();
    };
    // Each label is used twice, as the button's object name and as its caption.
    const Entry entries[] = {{"PlayerDead", &DebugActor::PlayerDead},
                             {"SpawnEnemy", &DebugActor::SpawnEnemy},
                             {"Complete", &DebugActor::Complete},
                             {"KillAll", &DebugActor::KillAll},
                             {"SpawnMinion", &DebugActor::SpawnMinion},
                             {"DodgeAllMinions", &DebugActor::DodgeAllMinions}};
    // Six buttons in steps of 120 land at 300, 180, 60, -60, -180 and -300, centred on the panel.
    // At 100 high they leave gaps of 20 and reach 350 from the centre, within the panel's 400. A
    // seventh would sit at -420, outside it.
    float y = 300.f;
    for (const Entry& e : entries) {
        SceneObject& b = UiBuild::Centered(panel, e.label, {0.5f, 0.5f}, {0, y}, {480, 100});
        UiBuild::AddImage(b, Color::White(), "button_grey");
        UiBuild::AddLabel(UiBuild::Fill(b, "Label"), e.label, 40, Color::White());
        // The table is a local that ends with this function, so the listener captures its own copy
        // of the member pointer.
        auto action = e.action;
        b.AddComponent<engine::Button>()->onClick.AddPersistentListener([debug, action] { (debug->*action)(); });
        y -= 120.f;
    }
    panel.SetActive(false);
}

}  // namespace

SceneObject& BuildBattleActors(engine::Scene& scene) {
    // HeroTemplate also registers the weapon, armour, helmet, orb and cast templates on its way,
    // so these exist before the hero is instantiated.
    SceneObject& heroTemplate = HeroTemplate();
    EnsureMinionTemplates();
    AddMinionInvincibilityPool(scene);
    auto* inventory = scene.CreateObject("Inventory").AddComponent<Inventory>();

    SceneObject& managerObject = scene.CreateObject("ActorManager");
    SceneObject& allyPool = scene.CreateObject("AllyPool");
    SceneObject& minionRoot = allyPool.CreateChild("MinionRoot");
    SceneObject& enemyPool = scene.CreateObject("EnemyPool");
    SceneObject& enemyRoot = enemyPool.CreateChild("EnemyRoot");

    SceneObject& heroObject = *engine::Instantiate(heroTemplate, &allyPool);
    heroObject.SetName("Player");
    auto* hero = heroObject.GetComponent<PlayerActor>();
    // The template is shared and holds no scene objects, so the inventory and the ally pool are
    // set on the instance. Loot is added here too, as the template has none.
    hero->m_Inventory = inventory;
    hero->m_AlliesPool = &allyPool;
    hero->m_Loot = heroObject.AddComponent<Loot>();

    // Added after the hero, pools and roots exist, so that its references can be filled in
    // directly.
    auto* manager = managerObject.AddComponent<ActorManager>();
    manager->m_PlayerActor = hero;
    manager->m_AllyPool = &allyPool;
    manager->m_EnemyPool = &enemyPool;
    manager->m_MinionRoot = &minionRoot;
    manager->m_EnemyRoot = &enemyRoot;
    manager->m_MinionRegenProgress = &BuildMinionStrip(scene);

    BuildCamera(scene, heroObject);
    BuildJoystick(scene, *hero);
    BuildDebugPanel(scene);
    return heroObject;
}
