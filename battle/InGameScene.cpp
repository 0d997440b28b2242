#include "battle/InGameScene.h"

#include <memory>

#include "battle/actors/BattleActorsScene.h"
#include "battle/actors/FighterBody.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardHud.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "battle/stage/Loot.h"
#include "battle/stage/LootBuild.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"
#include "foundation/CoroutineWorker.h"
#include "foundation/LoadingScreen.h"
#include "foundation/ObjectPool.h"
#include "foundation/PhysicsQuery.h"
#include "foundation/ResourceManager.h"
#include "foundation/SoundManager.h"
#include "foundation/Utility.h"
#include "foundation/services/AdsManager.h"
#include "foundation/services/NetworkChecker.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ToastMessage.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/MissionDatabaseManager.h"

using engine::Color;
using engine::SceneObject;

namespace {

// The message dialog and the toast every scene with a leave question or a notice needs.
void BuildDialogs(engine::Scene& scene) {
    SceneObject& canvas = UiBuild::Canvas(scene, "DialogCanvas", 500);
    SceneObject& dialog = UiBuild::Fill(canvas, "PopupView");
    SceneObject& dim = UiBuild::Fill(dialog, "Background");
    UiBuild::AddImage(dim, Color(0, 0, 0, 0.45f));
    SceneObject& panel = UiBuild::Centered(dialog, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 460});
    UiBuild::AddImage(panel, Color::White(), "panel");
    // Created active, hidden by its start flag, so its dialog handler is installed.
    auto* popup = dialog.AddComponent<PopupView>();
    popup->m_StartWithActive = false;
    popup->m_PopupView.Reset(&panel);
    popup->m_Background.Reset(dim.AddComponent<engine::CanvasGroup>());
    popup->m_Title.Reset(&UiBuild::AddLabel(UiBuild::Centered(panel, "Title", {0.5f, 0.5f}, {0, 70}, {760, 200}), "", 46,
                                            Color::FromRGBA8(40, 40, 50)));
    auto button = [&](const char* name, float x, const char* sprite, const char* label, engine::Ref<engine::Button>& b,
                      engine::Ref<engine::Text>& t) {
        SceneObject& obj = UiBuild::Centered(panel, name, {0.5f, 0.5f}, {x, -140}, {300, 110});
        UiBuild::AddImage(obj, Color::White(), sprite);
        b.Reset(obj.AddComponent<engine::Button>());
        t.Reset(&UiBuild::AddLabel(UiBuild::Fill(obj, "Label"), label, 44, Color::White()));
    };
    button("Ok", -200, "button_green", "OK", popup->m_OkButton, popup->m_OkButtonText);
    button("Cancel", 200, "button_grey", "Cancel", popup->m_CancelButton, popup->m_CancelButtonText);

    SceneObject& strip = UiBuild::Centered(canvas, "Toast", {0.5f, 0.5f}, {0, -700}, {900, 120});
    strip.SetActive(false);
    UiBuild::AddImage(strip, Color::White(), "toast");
    auto* toast = strip.AddComponent<ToastMessage>();
    toast->canvasGroup.Reset(strip.AddComponent<engine::CanvasGroup>());
    toast->text.Reset(&UiBuild::AddLabel(UiBuild::Fill(strip, "Text"), "", 40, Color::White()));
    // Over the field only buttons take the pointer; the joystick needs the presses.
    toast->canvasGroup.Get()->SetBlocksRaycasts(false);
    strip.SetActive(true);
}

void BuildServices(engine::Scene& scene) {
    scene.CreateObject("CoroutineWorker").AddComponent<CoroutineWorker>();
    SoundManager::CreateInScene(scene, "bgm_ingame");
    scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    scene.CreateObject("ResourceManager").AddComponent<ResourceManager>();
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    scene.CreateObject("NetworkChecker").AddComponent<NetworkChecker>();
    scene.CreateObject("MissionDatabaseManager").AddComponent<MissionDatabaseManager>();
    Utility::SetPhysicsQuery(std::make_shared<EnginePhysicsQuery>());
}

}  // namespace

void BuildInGameScene(engine::Scene& scene) {
    BuildServices(scene);
    BuildFighterServices(scene);
    SceneObject& hero = BuildBattleActors(scene);

    SceneObject& hud = UiBuild::Canvas(scene, "BattleCanvas", 10);
    HudBuild::BattleHeader(hud);
    CardHud cards = BuildCardHud(scene, hud);
    if (auto* player = hero.GetComponent<PlayerActor>()) {
        player->m_ManaGauge.Reset(cards.mana);
        player->m_FeverBar.Reset(cards.fever);
    }
    LootBuild::AddToScene(scene);
    EnemyTemplate::AddSharedAssets(scene);
    EnemyTemplate::RegisterPlainKinds();
    HudBuild::AddRunEndScreens(scene);

    BuildDialogs(scene);
    BuildLoadingScreen(scene);
}
