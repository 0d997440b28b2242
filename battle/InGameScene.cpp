#include "battle/InGameScene.h"

#include <memory>
#include <string>

#include "battle/BattleViewController.h"
#include "battle/actors/SkillFactory.h"
#include "battle/actors/SpecialAttackFactory.h"
#include "battle/GameManager.h"
#include "battle/PauseView.h"
#include "foundation/LocalizationManager.h"
#include "battle/actors/ActorManager.h"
#include "battle/actors/BattleActorsScene.h"
#include "battle/actors/MainCameraController.h"
#include "battle/actors/PlayerActor.h"
#include "battle/actors/FighterBody.h"
#include "battle/actors/PlayerActor.h"
#include "battle/cards/CardHud.h"
#include "battle/enemies/EnemyTemplate.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/HudBuild.h"
#include "battle/hud/ResultPopupView.h"
#include "battle/hud/StageProgressBar.h"
#include "battle/map/MapGrid.h"
#include "battle/map/StageMap.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/stage/AllStageEnemyData.h"
#include "battle/stage/StageManager.h"
#include "battle/stage/StageTemplates.h"
#include "battle/stage/StageTuning.h"
#include "battle/stage/TutorialStageMaker.h"
#include "battle/stage/WaypointContinue.h"
#include "battle/stage/WaypointSelectCard.h"
#include "battle/tutorial/TutorialStepsBuild.h"
#include "battle/tutorial/TutorialText.h"
#include "battle/stage/Loot.h"
#include "battle/stage/LootBuild.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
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
#include "foundation/views/ProgressBar.h"
#include "foundation/views/ToastMessage.h"
#include "foundation/views/UiBuild.h"
#include "playerdata/MissionDatabaseManager.h"

using engine::Color;
using engine::SceneObject;

// The builder makes the scene's structure: objects, components and how they are wired.
// Where things sit, their sizes, colours and font sizes are in assets/scenes/2.InGame.json,
// applied right after the build; the builder leaves them at neutral values.
namespace {

constexpr glm::vec2 kCenter{0.5f, 0.5f};

// The message dialog and the toast every scene with a leave question or a notice needs.
void BuildDialogs(engine::Scene& scene) {
    SceneObject& canvas = UiBuild::Canvas(scene, "DialogCanvas", 500);
    SceneObject& dialog = UiBuild::Fill(canvas, "PopupView");
    SceneObject& dim = UiBuild::Fill(dialog, "Background");
    UiBuild::AddImage(dim, Color::Clear());
    SceneObject& panel = UiBuild::Centered(dialog, "Panel", kCenter, {}, {});
    UiBuild::AddImage(panel, Color::White(), "panel");
    // Created active, hidden by its start flag, so its dialog handler is installed.
    auto* popup = dialog.AddComponent<PopupView>();
    popup->m_StartWithActive = false;
    popup->m_PopupView.Reset(&panel);
    popup->m_Background.Reset(dim.AddComponent<engine::CanvasGroup>());
    popup->m_Title.Reset(&UiBuild::AddLabel(UiBuild::Centered(panel, "Title", kCenter, {}, {}), "", 40, Color::White()));
    auto button = [&](const char* name, const char* sprite, const char* label, engine::Ref<engine::Button>& b,
                      engine::Ref<engine::Text>& t) {
        SceneObject& obj = UiBuild::Centered(panel, name, kCenter, {}, {});
        UiBuild::AddImage(obj, Color::White(), sprite);
        b.Reset(obj.AddComponent<engine::Button>());
        // The language cannot change during a process: the labels are read once.
        t.Reset(&UiBuild::AddLabel(UiBuild::Fill(obj, "Label"), LocalizationManager::Instance().LocalizedText(label), 40,
                                   Color::White()));
        t.Get()->FitDownTo(0.7f);
    };
    button("Ok", "button_green", "UI_COMMON_OK", popup->m_OkButton, popup->m_OkButtonText);
    button("Cancel", "button_grey", "UI_COMMON_CANCEL", popup->m_CancelButton, popup->m_CancelButtonText);

    SceneObject& strip = UiBuild::Centered(canvas, "Toast", kCenter, {}, {});
    strip.SetActive(false);
    UiBuild::AddImage(strip, Color::White(), "toast");
    auto* toast = strip.AddComponent<ToastMessage>();
    toast->canvasGroup.Reset(strip.AddComponent<engine::CanvasGroup>());
    toast->text.Reset(&UiBuild::AddLabel(UiBuild::Fill(strip, "Text"), "", 40, Color::White()));
    toast->text.Get()->FitDownTo(0.7f);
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

struct StageTestRequest {
    bool active = false;
    int major = 0, minor = 0;
    bool legend = false;
};
StageTestRequest& StageTest() {
    static StageTestRequest request;
    return request;
}

engine::Image& NoRaycast(engine::Image& image) {
    image.SetRaycastTarget(false);
    return image;
}

// The rest stage's group: the card waypoint and the heal waypoint, shown on rest stages only.
SceneObject& BuildGiveUp(SceneObject& stageRoot) {
    SceneObject& group = stageRoot.CreateChild("GiveUp");
    struct Spot {
        const char* name;
        const char* label;
        const char* layer;
    };
    for (const Spot& s : {Spot{"WaypointSelectCard", "CARD", "GiveUp"}, Spot{"WaypointContinue", "HEAL", "Continue"}}) {
        SceneObject& w = group.CreateChild(s.name);
        w.SetLayer(engine::Layers::NameToLayer(s.layer));
        w.AddComponent<engine::CircleCollider>()->SetTrigger(true);
        // The ring is the waypoint's visible part, on a child so that hiding can shrink it.
        SceneObject& visual = w.CreateChild("Visual");
        auto* r = visual.AddComponent<engine::SpriteRenderer>();
        r->m_Sprite = "ring";
        r->m_Label = s.label;
    }
    WaypointObject* card = group.Child(0)->AddComponent<WaypointSelectCard>();
    WaypointObject* heal = group.Child(1)->AddComponent<WaypointContinue>();
    for (WaypointObject* w : {card, heal}) w->m_Parents.emplace_back(w->Owner().Child(0));
    group.SetActive(false);
    return group;
}

// The bar's length is its gauge's width in the scene file; the markers are laid out from it.
StageProgressBar& BuildProgressBar(SceneObject& hud) {
    SceneObject& root = UiBuild::Centered(hud, "StageProgressBar", kCenter, {}, {});
    auto* bar = root.AddComponent<StageProgressBar>();
    NoRaycast(UiBuild::AddImage(UiBuild::Fill(root, "Background"), Color::White(), "gauge_bg"));
    // The gauge and the markers measure from the bar's left end.
    SceneObject& gauge = UiBuild::Rect(root, "Gauge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {});
    bar->m_Gauge.Reset(&NoRaycast(UiBuild::AddImage(gauge, Color::White(), "gauge_fill")));
    auto marker = [&](const std::string& name, const char* off, const char* on) {
        SceneObject& m = UiBuild::Rect(root, name, {0, 0.5f}, {0, 0.5f}, kCenter, {}, {});
        auto* w = m.AddComponent<StageProgressBarWaypoint>();
        w->m_Image.Reset(&NoRaycast(UiBuild::AddImage(m, Color::White(), off)));
        w->m_OffSprite = off;
        w->m_OnSprite = on;
        return w;
    };
    // Named one by one so that the scene file gives each its own entry.
    for (int i = 1; i <= 4; ++i)
        bar->m_Waypoints.emplace_back(marker("RestMarker" + std::to_string(i), "gauge_segment_off", "gauge_segment_on"));
    for (int i = 1; i <= 4; ++i) bar->m_Boss.emplace_back(marker("BossMarker" + std::to_string(i), "frame_0", "frame_3"));
    SceneObject& died = UiBuild::Rect(root, "DiedIcon", {0, 0.5f}, {0, 0.5f}, kCenter, {}, {});
    NoRaycast(UiBuild::AddImage(died, Color::White(), "heart"));
    bar->m_DiedIcon.Reset(died.GetComponent<engine::RectTransform>());
    SceneObject& current = UiBuild::Rect(root, "CurrentIcon", {0, 0.5f}, {0, 0.5f}, kCenter, {}, {});
    NoRaycast(UiBuild::AddImage(current, Color::White(), "ring"));
    bar->m_CurrentIcon.Reset(current.GetComponent<engine::RectTransform>());
    return *bar;
}

// The text of a key. A language chosen in the settings takes effect at the next start, so labels
// are filled once when built.
std::string Localized(const char* key) { return LocalizationManager::Instance().LocalizedText(key); }

engine::Button& AddButton(SceneObject& parent, const char* name, const char* sprite, const std::string& label) {
    SceneObject& obj = UiBuild::Centered(parent, name, kCenter, {}, {});
    UiBuild::AddImage(obj, Color::White(), sprite);
    UiBuild::AddLabel(UiBuild::Fill(obj, "Label"), label, 40, Color::White()).FitDownTo(0.7f);
    return *obj.AddComponent<engine::Button>();
}

}  // namespace

void SetInGameStageTest(int majorStage, int minorStage, bool legendMode) {
    StageTest() = {true, majorStage, minorStage, legendMode};
}

void ClearInGameStageTest() { StageTest() = {}; }

void BuildInGameScene(engine::Scene& scene) {
    StageTemplates::RegisterAll();
    BuildServices(scene);
    BuildFighterServices(scene);
    // Before the hero: its start-up asks the factory for its two skills.
    AddSkillFactory(scene);
    // Every enemy with a charge or a volley takes its own copy from here when it starts.
    if (!scene.FindObjectOfType<SpecialAttackFactory>(true))
        scene.CreateObject("SpecialAttackFactory").AddComponent<SpecialAttackFactory>();
    // The scene file sets the follow rig to look ahead of the hero, so the near end and the door
    // both show at the start, the hero above the mana gauge and the door below the header.
    SceneObject& hero = BuildBattleActors(scene);

    // ---- the arena and its stage driver ----
    SceneObject& stageRoot = scene.CreateObject("Stage");
    SceneObject& arena = stageRoot.CreateChild("Arena");
    auto bound = [&](const char* name, glm::vec3 at) -> SceneObject& {
        SceneObject& b = arena.CreateChild(name);
        b.GetTransform().SetLocalPosition(at);
        return b;
    };
    SceneObject& top = bound("BoundTop", {0, 0, 0});
    SceneObject& bottom = bound("BoundBottom", {0, 0, 0});
    SceneObject& left = bound("BoundLeft", {0, 0, 0});
    SceneObject& right = bound("BoundRight", {0, 0, 0});
    SceneObject& envRoot = stageRoot.CreateChild("EnvRoot");

    SceneObject& mapObj = stageRoot.CreateChild("Map");
    auto* grid = mapObj.AddComponent<Kelvane::MapGrid>();
    auto* maps = mapObj.AddComponent<Kelvane::StageMapData>();
    auto* nav = mapObj.AddComponent<engine::NavMeshSurface>();
    auto* loader = mapObj.AddComponent<Kelvane::StagePixelLoader>();
    loader->m_EnvRoot.Reset(&envRoot);
    loader->m_MapGrid.Reset(grid);
    loader->m_StageMapData.Reset(maps);
    loader->m_NavigationSurface.Reset(nav);
    loader->m_Top.Reset(&top);

    SceneObject& tuning = stageRoot.CreateChild("Tuning");
    AllStageEnemyData* normal = StageTuning::Build(tuning.CreateChild("Normal"), false);
    AllStageEnemyData* legend = StageTuning::Build(tuning.CreateChild("Legend"), true);
    SceneObject& giveUp = BuildGiveUp(stageRoot);

    auto* stage = stageRoot.CreateChild("StageManager").AddComponent<StageManager>();
    stage->m_StagePixelLoader.Reset(loader);
    stage->m_AllStageEnemyData.Reset(normal);
    stage->m_AllStageEnemyDataLegend.Reset(legend);
    stage->BoundTop.Reset(&top);
    stage->BoundBottom.Reset(&bottom);
    stage->BoundLeft.Reset(&left);
    stage->BoundRight.Reset(&right);
    stage->m_GiveUp.Reset(&giveUp);
    auto* tutorialMaker = stageRoot.CreateChild("TutorialStageMaker").AddComponent<TutorialStageMaker>();
    tutorialMaker->m_StagePixelLoader.Reset(loader);
    stage->m_TutorialStageMaker.Reset(tutorialMaker);

    // ---- the interface over the field: only buttons take the pointer ----
    SceneObject& hud = UiBuild::Canvas(scene, "BattleCanvas", 10);
    HeaderViewController* headerView = &HudBuild::BattleHeader(hud);
    CardHud cards = BuildCardHud(scene, hud);
    if (auto* player = hero.GetComponent<PlayerActor>()) {
        player->m_ManaGauge.Reset(cards.mana);
        player->m_FeverBar.Reset(cards.fever);
    }
    // The tutorial's caption over the guided overlay's dark layer, which would dim it, and under
    // the card choice.
    tutorialMaker->tutorialText.Reset(&TutorialStepsBuild::Caption(UiBuild::Canvas(scene, "TutorialCaptionCanvas", 95)));
    TutorialStepsBuild::Steps(scene, tutorialMaker->Owner(), *tutorialMaker);
    SceneObject& hintCanvas = UiBuild::Canvas(scene, "TutorialOverlayCanvas", 20);
    TutorialStepsBuild::Hints(hintCanvas);
    // The guided overlay lies over the interface but under the card choice and the dialogs.
    TutorialStepsBuild::BattleGuide(scene, UiBuild::Canvas(scene, "TutorialViewCanvas", 90));
    stage->m_HeaderViewController.Reset(headerView);
    stage->m_StageProgressBar.Reset(&BuildProgressBar(hud));

    SceneObject& bossBarObj = UiBuild::Centered(hud, "BossHealthBar", kCenter, {}, {});
    Lumbra::ProgressBar& bossBar = UiBuild::AddBar(bossBarObj, {}, Color::White(), Color::White(), Color::White());
    for (engine::Image* image : bossBarObj.GetComponentsInChildren<engine::Image>(true)) image->SetRaycastTarget(false);
    UiBuild::AddLabel(UiBuild::Centered(bossBarObj, "BossLabel", kCenter, {}, {}),
                      LocalizationManager::Instance().LocalizedText("INGAME_BOSS"), 40, Color::White())
        .FitDownTo(0.7f);
    bossBarObj.SetActive(false);
    stage->m_BossHealthBar.Reset(&bossBar);

    stage->m_CardGaugeToggleView.Reset(scene.FindObjectOfType<CardGaugeToggleView>(true));

    ResultPopupView* result = &HudBuild::AddRunEndScreens(scene);

    // ---- the white cover of every stage change, above the interface ----
    SceneObject& fadeCanvas = UiBuild::Canvas(scene, "FadeCanvas", 400);
    SceneObject& fade = UiBuild::Fill(fadeCanvas, "FadeWhite");
    stage->m_FadeWhite.Reset(&NoRaycast(UiBuild::AddImage(fade, Color::Clear())));
    fade.SetActive(false);

    // ---- pause ----
    SceneObject& pauseCanvas = UiBuild::Canvas(scene, "PauseCanvas", 450);
    SceneObject& pauseObj = UiBuild::Fill(pauseCanvas, "PauseView");
    UiBuild::AddImage(pauseObj, Color::Clear());
    // The list of used cards is the pause screen's panel: over its dim, under its title and buttons.
    if (cards.usedCards) {
        SceneObject& usedList = cards.usedCards->Owner();
        usedList.SetParent(&pauseObj, false);
        usedList.SetAsFirstSibling();
        // It first starts when the pause screen first opens, and then it is to be seen.
        cards.usedCards->m_StartWithActive = true;
    }
    auto* pause = pauseObj.AddComponent<PauseView>();
    pause->m_StartWithActive = false;
    UiBuild::AddLabel(UiBuild::Centered(pauseObj, "Title", kCenter, {}, {}), Localized("INGAME_PAUSE_TITLE"), 40, Color::White());
    pause->m_UsedCardView.Reset(cards.usedCards);
    pause->m_HintCanvas.Reset(hintCanvas.GetComponent<engine::Canvas>());
    auto* gameManager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gameManager->m_PauseView.Reset(pause);
    engine::Ref<GameManager> gm(gameManager);
    engine::Ref<PauseView> pv(pause);
    AddButton(pauseObj, "Continue", "button_green", Localized("INGAME_PAUSE_RESUME"))
        .onClick.AddPersistentListener([gm] {
            if (GameManager* g = gm.Get()) g->Resume();
        });
    AddButton(pauseObj, "Lobby", "button_red", Localized("INGAME_PAUSE_LOBBY"))
        .onClick.AddPersistentListener([pv] {
            if (PauseView* p = pv.Get()) p->GoToLobby();
        });
    AddButton(hud, "PauseButton", "button_grey", "II")
        .onClick.AddPersistentListener([gm] {
            if (GameManager* g = gm.Get()) g->Pause();
        });

    // ---- the scene controller ----
    auto* battle = scene.CreateObject("BattleViewController").AddComponent<BattleViewController>();
    battle->m_CardDeckView.Reset(cards.deck);
    battle->m_CardDeckWrapperView.Reset(cards.deckWrapper);
    battle->m_CardSelectionViewController.Reset(cards.choice);
    battle->m_ResultPopupView.Reset(result);
    battle->m_CardManager.Reset(cards.hand);
    battle->m_StageManager.Reset(stage);
    battle->m_PlayerActor.Reset(hero.GetComponent<PlayerActor>());
    if (StageTest().active) {
        battle->m_TestMode = BattleViewController::TestMode::STAGE_TEST;
        battle->m_MajorStage = StageTest().major;
        battle->m_MinorStage = StageTest().minor;
        battle->m_IsLegendMode = StageTest().legend;
        // Once: the battle after it, started from the lobby, is the player's own choice.
        ClearInGameStageTest();
    }
    engine::Ref<BattleViewController> bvc(battle);
    AddButton(hud, "HealButton", "button_green", Localized("INGAME_SKILL_HEAL"))
        .onClick.AddPersistentListener([bvc] {
            if (BattleViewController* b = bvc.Get()) b->Heal();
        });
    AddButton(hud, "MeteoButton", "button_red", Localized("INGAME_SKILL_METEOR"))
        .onClick.AddPersistentListener([bvc] {
            if (BattleViewController* b = bvc.Get()) b->Meteo();
        });
    LootBuild::AddToScene(scene);
    EnemyTemplate::AddSharedAssets(scene);
    EnemyTemplate::RegisterPlainKinds();

    BuildDialogs(scene);
    BuildLoadingScreen(scene);
}
