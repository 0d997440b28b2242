#include "battle/InGameScene.h"

#include <memory>

#include "battle/BattleViewController.h"
#include "battle/actors/SkillFactory.h"
#include "battle/GameManager.h"
#include "battle/PauseView.h"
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
        float x;
        Color color;
        const char* layer;
    };
    for (const Spot& s : {Spot{"WaypointSelectCard", "CARD", -2.5f, Color(0.25f, 0.6f, 1.f, 1), "GiveUp"},
                          Spot{"WaypointContinue", "HEAL", 2.5f, Color(0.3f, 0.9f, 0.45f, 1), "Continue"}}) {
        SceneObject& w = group.CreateChild(s.name);
        w.GetTransform().SetLocalPosition({s.x, 0, 8.f});
        w.SetLayer(engine::Layers::NameToLayer(s.layer));
        auto* c = w.AddComponent<engine::CircleCollider>();
        c->SetRadius(0.7f);
        c->SetTrigger(true);
        // The ring is the waypoint's visible part, on a child so that hiding can shrink it.
        SceneObject& visual = w.CreateChild("Visual");
        auto* r = visual.AddComponent<engine::SpriteRenderer>();
        r->m_Sprite = "ring";
        r->m_Size = {1.6f, 1.6f};
        r->m_RingWidth = 0.22f;
        r->m_Color = s.color;
        r->m_Label = s.label;
        r->m_LabelSize = 0.4f;
        r->m_LabelColor = s.color;
        r->SetSortingOrder(12);
    }
    WaypointObject* card = group.Child(0)->AddComponent<WaypointSelectCard>();
    WaypointObject* heal = group.Child(1)->AddComponent<WaypointContinue>();
    for (WaypointObject* w : {card, heal}) {
        w->m_Parents.emplace_back(w->Owner().Child(0));
        w->m_Scale = 1.f;
    }
    group.SetActive(false);
    return group;
}

StageProgressBar& BuildProgressBar(SceneObject& hud) {
    const float width = 820;
    SceneObject& root = UiBuild::Rect(hud, "StageProgressBar", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -190}, {width, 36});
    auto* bar = root.AddComponent<StageProgressBar>();
    NoRaycast(UiBuild::AddImage(UiBuild::Fill(root, "Background"), Color::White(), "gauge_bg"));
    // The gauge and the markers measure from the bar's left end.
    SceneObject& gauge = UiBuild::Rect(root, "Gauge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {width, 28});
    bar->m_Gauge.Reset(&NoRaycast(UiBuild::AddImage(gauge, Color::White(), "gauge_fill")));
    auto marker = [&](const char* name, const char* off, const char* on, float size) {
        SceneObject& m = UiBuild::Rect(root, name, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
        auto* w = m.AddComponent<StageProgressBarWaypoint>();
        w->m_Image.Reset(&NoRaycast(UiBuild::AddImage(m, Color::White(), off)));
        w->m_OffSprite = off;
        w->m_OnSprite = on;
        return w;
    };
    for (int i = 0; i < 4; ++i) bar->m_Waypoints.emplace_back(marker("RestMarker", "gauge_segment_off", "gauge_segment_on", 44));
    for (int i = 0; i < 4; ++i) bar->m_Boss.emplace_back(marker("BossMarker", "frame_0", "frame_3", 56));
    SceneObject& died = UiBuild::Rect(root, "DiedIcon", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {48, 48});
    NoRaycast(UiBuild::AddImage(died, Color(0.75f, 0.75f, 0.8f, 1), "heart"));
    bar->m_DiedIcon.Reset(died.GetComponent<engine::RectTransform>());
    SceneObject& current = UiBuild::Rect(root, "CurrentIcon", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
    NoRaycast(UiBuild::AddImage(current, Color(0.35f, 0.65f, 1.f, 1), "ring"));
    bar->m_CurrentIcon.Reset(current.GetComponent<engine::RectTransform>());
    return *bar;
}

engine::Button& AddButton(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                          const char* sprite, const char* label, int fontSize) {
    SceneObject& obj = UiBuild::Centered(parent, name, anchor, offset, size);
    UiBuild::AddImage(obj, Color::White(), sprite);
    UiBuild::AddLabel(UiBuild::Fill(obj, "Label"), label, fontSize, Color::White());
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
    SceneObject& hero = BuildBattleActors(scene);
    // The follow rig looks ahead of the hero, so the near end and the door both show at the start,
    // the hero above the mana gauge and the door below the header.
    for (engine::VirtualCamera* rig : scene.FindObjectsOfType<engine::VirtualCamera>(true)) rig->m_FollowOffset.z = 7.5f;

    // ---- the arena and its stage driver ----
    SceneObject& stageRoot = scene.CreateObject("Stage");
    SceneObject& arena = stageRoot.CreateChild("Arena");
    auto bound = [&](const char* name, glm::vec3 at) -> SceneObject& {
        SceneObject& b = arena.CreateChild(name);
        b.GetTransform().SetLocalPosition(at);
        return b;
    };
    SceneObject& top = bound("BoundTop", {0, 0, 15.f});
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
    loader->m_CubeSize = {1.f, 1.f};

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
    tutorialMaker->tutorialText.Reset(&TutorialStepsBuild::Caption(hud));
    TutorialStepsBuild::Steps(scene, tutorialMaker->Owner(), *tutorialMaker);
    TutorialStepsBuild::Hints(UiBuild::Canvas(scene, "TutorialOverlayCanvas", 20));
    stage->m_HeaderViewController.Reset(headerView);
    stage->m_StageProgressBar.Reset(&BuildProgressBar(hud));

    SceneObject& bossBarObj = UiBuild::Rect(hud, "BossHealthBar", {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -300}, {740, 44});
    Lumbra::ProgressBar& bossBar = UiBuild::AddBar(bossBarObj, {740, 44}, Color(0.62f, 0.16f, 0.86f, 1),
                                                   Color(1, 1, 1, 0.85f), Color(0.1f, 0.08f, 0.14f, 0.9f));
    for (engine::Image* image : bossBarObj.GetComponentsInChildren<engine::Image>(true)) image->SetRaycastTarget(false);
    UiBuild::AddLabel(UiBuild::Centered(bossBarObj, "BossLabel", {0.5f, 0.5f}, {0, 44}, {300, 40}), "BOSS", 32,
                      Color(0.85f, 0.7f, 1.f, 1));
    bossBarObj.SetActive(false);
    stage->m_BossHealthBar.Reset(&bossBar);

    stage->m_CardGaugeToggleView.Reset(scene.FindObjectOfType<CardGaugeToggleView>(true));

    ResultPopupView* result = &HudBuild::AddRunEndScreens(scene);

    // ---- the white cover of every stage change, above the interface ----
    SceneObject& fadeCanvas = UiBuild::Canvas(scene, "FadeCanvas", 400);
    SceneObject& fade = UiBuild::Fill(fadeCanvas, "FadeWhite");
    stage->m_FadeWhite.Reset(&NoRaycast(UiBuild::AddImage(fade, Color(1, 1, 1, 0))));
    fade.SetActive(false);

    // ---- pause ----
    SceneObject& pauseCanvas = UiBuild::Canvas(scene, "PauseCanvas", 450);
    SceneObject& pauseObj = UiBuild::Fill(pauseCanvas, "PauseView");
    UiBuild::AddImage(pauseObj, Color(0, 0, 0, 0.6f));
    auto* pause = pauseObj.AddComponent<PauseView>();
    pause->m_StartWithActive = false;
    UiBuild::AddLabel(UiBuild::Centered(pauseObj, "Title", {0.5f, 0.72f}, {0, 0}, {800, 120}), "PAUSE", 90, Color::White());
    pause->m_UsedCardView.Reset(cards.usedCards);
    auto* gameManager = scene.CreateObject("GameManager").AddComponent<GameManager>();
    gameManager->m_PauseView.Reset(pause);
    engine::Ref<GameManager> gm(gameManager);
    engine::Ref<PauseView> pv(pause);
    AddButton(pauseObj, "Continue", {0.5f, 0.38f}, {0, 0}, {420, 120}, "button_green", "Continue", 48)
        .onClick.AddPersistentListener([gm] {
            if (GameManager* g = gm.Get()) g->Resume();
        });
    AddButton(pauseObj, "Lobby", {0.5f, 0.28f}, {0, 0}, {420, 120}, "button_red", "Lobby", 48)
        .onClick.AddPersistentListener([pv] {
            if (PauseView* p = pv.Get()) p->GoToLobby();
        });
    AddButton(hud, "PauseButton", {1, 1}, {-80, -70}, {110, 110}, "button_grey", "II", 48)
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
    }
    engine::Ref<BattleViewController> bvc(battle);
    AddButton(hud, "HealButton", {1, 0}, {-90, 400}, {140, 140}, "button_green", "HEAL", 34)
        .onClick.AddPersistentListener([bvc] {
            if (BattleViewController* b = bvc.Get()) b->Heal();
        });
    AddButton(hud, "MeteoButton", {1, 0}, {-90, 560}, {140, 140}, "button_red", "METEOR", 30)
        .onClick.AddPersistentListener([bvc] {
            if (BattleViewController* b = bvc.Get()) b->Meteo();
        });
    LootBuild::AddToScene(scene);
    EnemyTemplate::AddSharedAssets(scene);
    EnemyTemplate::RegisterPlainKinds();

    BuildDialogs(scene);
    BuildLoadingScreen(scene);
}
