/*
 * Drives a battle through one major stage: it sets up the arena once, then loads the minor stages
 * in turn. InitWithMajorStage has to come first, because loading reads the tuning, door and
 * torches it selects. A load passes through LoadRoutine and LoadStageData to the Make method for
 * the stage's type. The CLEAR_MINOR_STAGE event then opens the door and saves progress, and
 * GoToNextStage either fades into the next load or ends the major stage. m_ClearStage,
 * m_ChangingStage and m_StageEnded gate that move, while m_LoadFromSaveData marks a load as a
 * resumed run.
 */
#include "battle/stage/StageManager.h"

#include <algorithm>
#include <stdexcept>

#include "battle/actors/ActorManager.h"
#include "battle/actors/MainCameraController.h"
#include "battle/actors/PlayerActor.h"
#include "battle/hud/CardGaugeToggleView.h"
#include "battle/hud/HeaderViewController.h"
#include "battle/hud/StageProgressBar.h"
#include "battle/map/Door.h"
#include "battle/map/StagePixelLoader.h"
#include "battle/savedrun/PlayDataDatabase.h"
#include "battle/stage/AllStageEnemyData.h"
#include "battle/stage/BossLoader.h"
#include "battle/stage/Torch.h"
#include "battle/stage/TutorialStageMaker.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/ui/UiTweens.h"
#include "foundation/EventManager.h"
#include "foundation/LuDebugLog.h"
#include "foundation/SoundManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "foundation/services/AnalyticsManager.h"
#include "foundation/views/ProgressBar.h"
#include "playerdata/StageClearDatabase.h"

using Type = StageEnemyData::Type;
using Kelvane::MapGrid;

StageManager* StageManager::Instance() {
    if (s_Instance) return s_Instance.Get();
    // In a running scene every stage driver announces itself as it becomes active, so a scene
    // without one (tools, benches) is not searched each time a fighter asks: only once, and
    // again after the known driver went (another may be running). A scene still being built has
    // run no hooks: it is searched, again only once new objects were made since the last miss.
    engine::Engine* engine = engine::Engine::TryGet();
    engine::Scene* scene = engine ? engine->Scenes().ActiveScene() : nullptr;
    // Starts at the largest value so that the first call doesn't look like a repeated miss.
    static uint64_t missedAt = ~uint64_t(0);
    // The conditional applies to the whole "scene && Live" test, so having no scene at all also
    // takes the object count branch.
    if (scene && scene->Live() ? !s_SearchWanted : engine::Object::CreatedCount() == missedAt) return nullptr;
    s_SearchWanted = false;
    s_Instance = engine::FindObjectOfType<StageManager>();
    if (!s_Instance) missedAt = engine::Object::CreatedCount();
    return s_Instance.Get();
}

void StageManager::OnActivated() {
    // The first active driver keeps the place; a later one doesn't displace it.
    if (!s_Instance) s_Instance = this;
}

void StageManager::OnCreated() {
    // The callback captures this, so OnRemoved has to take the listener out again under the same
    // event name and owner.
    EventManager::Instance().Listen("CLEAR_MINOR_STAGE", engine::AnyRef(this),
                                    [this](const std::string& id, const engine::AnyRef& t, const BoxedValue& p) {
                                        EventReceived(id, t, p);
                                    });
    if (m_StageProps.empty()) m_StageProps = MajorStageInfo::LoadAll();
}

void StageManager::StartUp() {
    if (Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get()) loader->enemyActorGenerator = ActorManager::Instance();
}

void StageManager::OnRemoved() {
    EventManager::Instance().Unlisten("CLEAR_MINOR_STAGE", engine::AnyRef(this));
    // A driver that never held the shared slot leaves it alone when it goes.
    if (s_Instance.Get() == this) {
        s_Instance.Reset();
        s_SearchWanted = true;  // another one may be running
    }
}

std::string StageManager::StageName() const {
    return std::to_string(m_MajorStage) + "-" + std::to_string(m_MinorStage);
}

// Major stages count from 1 and the list from 0, so stage 3 reads entry 2. The tutorial, major
// stage 0, has no tuning and gives null, which callers must handle.
StageEnemyData* StageManager::currStageEnemyData() const {
    AllStageEnemyData* all = m_CurrAllStageEnemyData.Get();
    if (!all || m_MajorStage < 1 || static_cast<size_t>(m_MajorStage - 1) >= all->stageEnemyData.size()) return nullptr;
    return all->stageEnemyData[static_cast<size_t>(m_MajorStage - 1)].Get();
}

// ---- set-up of a major stage ----

void StageManager::InitWithMajorStage(int majorStage) {
    // Clears what the previous major stage left behind, including m_StageEnded, which would
    // otherwise keep GoToNextStage blocked.
    m_MajorStage = majorStage;
    m_MinorStage = 0;
    m_StageEnded = false;
    m_ChangingStage = false;
    m_IsLegendMode = StaticParams::GetValue("legendMode", false).AsBool();
    // Must precede the progress bar's set-up: currStageEnemyData looks in this list, so the bar
    // would otherwise get the other mode's tuning.
    m_CurrAllStageEnemyData = m_IsLegendMode ? m_AllStageEnemyDataLegend : m_AllStageEnemyData;
    if (StageProgressBar* bar = m_StageProgressBar.Get()) {
        if (majorStage <= 0) bar->Owner().SetActive(false);
        else bar->Initialize(majorStage, currStageEnemyData());
    }
    LoadMajorStageProps();
}

// Swaps a bound for a new instance of the template under the same parent, at the old position and
// rotation. If the template can't be resolved, the old object stays bound and is returned, so the
// arena keeps its wall.
engine::SceneObject* StageManager::ReplaceBound(engine::Ref<engine::SceneObject>& bound, const engine::TemplateRef& prefab) {
    engine::SceneObject* old = bound.Get();
    engine::SceneObject* original = prefab.Resolve();
    if (!original) {
        LuDebugLog::LogError("arena template " + prefab.name + " is not registered");
        return old;
    }
    engine::SceneObject* parent = old ? old->Parent() : nullptr;
    engine::SceneObject* made = engine::Instantiate(*original, parent);
    if (old) {
        made->GetTransform().SetPosition(old->GetTransform().Position());
        made->GetTransform().SetRotation(old->GetTransform().Rotation());
        engine::Destroy(old);
    }
    bound.Reset(made);
    return made;
}

void StageManager::LoadMajorStageProps() {
    if (m_StageProps.empty()) {
        LuDebugLog::LogError("StageManager has no major stage records");
        return;
    }
    // The tutorial shares record 0 with major stage 1.
    size_t index = m_MajorStage <= 0 ? 0 : static_cast<size_t>(m_MajorStage - 1);
    if (index >= m_StageProps.size()) {
        LuDebugLog::LogError("StageManager has no major stage record for " + std::to_string(m_MajorStage));
        return;
    }
    const MajorStageInfo& info = m_StageProps[index];

    // The ground goes beside the bounds, under the top bound's parent. Unlike a bound, the old
    // ground is removed even when the new template doesn't resolve.
    engine::SceneObject* topParent = BoundTop.Get() ? BoundTop.Get()->Parent() : nullptr;
    if (engine::SceneObject* ground = GroundObject.Get()) engine::Destroy(ground);
    GroundObject.Reset();
    if (engine::SceneObject* original = info.m_GroundPrefab.Resolve()) {
        engine::SceneObject* ground = engine::Instantiate(*original, topParent);
        // glm takes w first, so this is the identity rotation.
        ground->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        ground->GetTransform().SetLocalPosition(glm::vec3(0.f));
        GroundObject.Reset(ground);
    }
    ReplaceBound(BoundTop, info.m_UpPrefab);
    ReplaceBound(BoundBottom, info.m_DownPrefab);
    ReplaceBound(BoundLeft, info.m_LeftPrefab);
    ReplaceBound(BoundRight, info.m_RightPrefab);

    // The door and torches are children of the top bound, which was just replaced, so the
    // references to them have to be looked up again. The first torch found counts as the left one
    // and the second as the right.
    engine::SceneObject* top = BoundTop.Get();
    if (top) {
        std::vector<Torch*> torches = top->GetComponentsInChildren<Torch>(true);
        m_LeftTorch.Reset(torches.size() > 0 ? torches[0] : nullptr);
        m_RightTorch.Reset(torches.size() > 1 ? torches[1] : nullptr);
        m_NextStageDoor.Reset(top->GetComponentInChildren<Kelvane::Door>(true));
    }
    if (Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get()) {
        loader->m_Top.Reset(top);
        // Five entries in a fixed order. A template that doesn't resolve still takes its slot, so
        // the ones after it keep their index.
        loader->m_ProbPrefabs.clear();
        for (const engine::TemplateRef* prop :
             {&info.m_PropWall1, &info.m_PropWall2, &info.m_PropObstacle1, &info.m_PropOnstacle2, &info.m_PropTrap1})
            loader->m_ProbPrefabs.emplace_back(prop->Resolve());
    }
    // Comes last because it passes on the door and torches found above.
    if (TutorialStageMaker* maker = m_TutorialStageMaker.Get())
        maker->InitWithProps(m_NextStageDoor.Get(), m_LeftTorch.Get(), m_RightTorch.Get(), m_GiveUp.Get());
}

// ---- loading a minor stage ----

void StageManager::GoToFirstStage() {
    // Loads minor stage 0 without a fade. m_MinorStage is not written here; InitWithMajorStage has
    // already set it to 0.
    m_ClearStage = false;
    StartRoutine(LoadRoutine(0));
}

void StageManager::LoadStage(int minorStage) {
    m_ClearStage = false;
    StartRoutine(LoadRoutine(minorStage));
}

// Builds the stage, pauses the actors and places the ally minions a frame later. The matching
// PauseAll(false) is in the closing callback of FadeOut.
engine::Routine StageManager::LoadRoutine(int minorStage) {
    if (HeaderViewController* header = m_HeaderViewController.Get()) header->UpdateStageText(StageName());
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Close();
    LoadStageData(minorStage);
    ActorManager* actors = ActorManager::Instance();
    if (actors) actors->PauseAll(true);
    co_await engine::NextFrame{};
    // Fetched again because the manager may have gone during the frame waited.
    if ((actors = ActorManager::Instance())) actors->ResetAllyMinionsPosition(minorStage);
}

void StageManager::TurnOffTorches() {
    if (Torch* t = m_LeftTorch.Get()) t->TurnOff();
    if (Torch* t = m_RightTorch.Get()) t->TurnOff();
}

void StageManager::ShowBossBar(bool value) {
    if (Lumbra::ProgressBar* bar = m_BossHealthBar.Get()) bar->Owner().SetActive(value);
}

// Resets what the previous stage may have left on (rest stage object, boss bar, torches) before
// building, since the Make methods only switch on what they need.
void StageManager::LoadStageData(int minorStage) {
    if (engine::SceneObject* giveUp = m_GiveUp.Get()) giveUp->SetActive(false);
    ShowBossBar(false);
    TurnOffTorches();
    ActorManager* actors = ActorManager::Instance();
    if (actors) actors->DamagableAllAllies(true);

    if (m_MajorStage <= 0) {
        MakeTutorialStage();
    } else {
        StageEnemyData* data = currStageEnemyData();
        if (!data) throw std::runtime_error("no stage tuning for major stage " + std::to_string(m_MajorStage));
        if (StageProgressBar* bar = m_StageProgressBar.Get()) bar->SetMinorStage(minorStage);
        // Both types are settled before the switch: MakeGiveUpStage reads m_NextStageType for its
        // torches, and ClearStageAction reads it later.
        m_CurrStageType = data->GetStageType(minorStage);
        m_NextStageType = data->GetStageType(minorStage + 1);
        data->ChangeColorMaterialAtStage(minorStage);
        switch (m_CurrStageType) {
            case Type::NORMAL: MakeNormalStage(minorStage, *data); break;
            case Type::BOSS: MakeBossStage(minorStage, *data); break;
            case Type::FIRST: MakeFirstStage(); break;
            case Type::GIVEUP: MakeGiveUpStage(); break;
            default:
                // Dropped before the throw so that the next load isn't mistaken for a resumed one.
                m_LoadFromSaveData = false;
                throw std::runtime_error(std::string("구현 되지 않은 타입의 스테이지를 로딩 시도함 : ") +
                                         StageEnemyData::TypeName(m_CurrStageType));
        }
    }
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->ShowBossMark(m_NextStageType == Type::BOSS);
    // Used up by this load. It has to stay set until here because the normal and boss builders
    // read it.
    m_LoadFromSaveData = false;
    FitCameraToRoom();
}

void StageManager::FitCameraToRoom() {
    // The far wall (its door and torches) stands this deep beyond the top bound.
    constexpr float kFarWallDepth = 0.6f;
    Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get();
    Kelvane::MapGrid* grid = loader ? loader->mapGrid() : nullptr;
    MainCameraController* camera = MainCameraController::Instance();
    // A minimum beyond the maximum is how a grid without extent shows.
    if (!grid || !camera || grid->MinCorner().x > grid->MaxCorner().x) return;  // no grid built yet
    // The far edge is the grid's height, cell height times rows, unless a top bound exists; then
    // its z counts. The grid's y axis is the world's z axis.
    float top = grid->cellSize().y * static_cast<float>(grid->rows());
    if (engine::SceneObject* bound = BoundTop.Get()) top = bound->GetTransform().Position().z;
    camera->FitToRoom(grid->MinCorner(), {grid->MaxCorner().x, top + kFarWallDepth});
}

void StageManager::MakeTutorialStage() {
    TutorialStageMaker* maker = m_TutorialStageMaker.Get();
    if (!maker) return;
    maker->MakeStage(m_MinorStage, m_NextStageType);
    // The tutorial maker decides whether a step already counts as cleared, so a step without a
    // task can be left at once.
    m_ClearStage = maker->IsStageCleared();
}

void StageManager::MakeNormalStage(int minorStage, StageEnemyData& data) {
    ActorManager* actors = ActorManager::Instance();
    Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get();
    if (actors) {
        actors->MakeAllMinionsUseTrigger(true);
        // Assigned before the loader runs, since the loader holds this ActorManager as its
        // enemyActorGenerator. This call also makes the tuning initialise itself if needed, so the
        // gradients used below are set.
        actors->AssignEnemyToEnemyType(data.GetEnemiesAtStage(minorStage));
    }
    if (loader) {
        if (m_LoadFromSaveData) {
            // A resumed stage uses the same plain load as the first and rest stages, with no spawn
            // ratio or minimum count.
            loader->Load(MapGrid::SizeType::_11x15, true);
        } else {
            // Five percent more per stage, full from stage 20: stage 7 gives 0.35 and stage 30 is
            // capped at 1.
            float spawnRatio = std::min(static_cast<float>(minorStage) * 0.05f, 1.0f);
            int minSpawnCount = m_MajorStage == 1 ? 5 : 10;
            loader->Load(spawnRatio, minSpawnCount, m_MajorStage == 1);
        }
    }
    if (actors) {
        actors->SwitchAllMinionNonBattle(false);
        // Stage 1 gets the plain defaults. With 50 DPS, 500 health and gradients of 2/45, stage 10
        // gets 50 * (1 + 9 * 2/45) = 70 DPS and 700 health in total, which Distribute receives
        // after the map is loaded.
        float stageDPS = data.m_DefaultDPS * (1.f + static_cast<float>(minorStage - 1) * data.m_GradientDPS);
        float stageHealth = data.m_DefaultTotalHealth * (1.f + static_cast<float>(minorStage - 1) * data.m_GradientTotalHealth);
        actors->Distribute(stageDPS, stageHealth);
    }
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Close();
}

void StageManager::MakeBossStage(int minorStage, StageEnemyData& data) {
    ActorManager* actors = ActorManager::Instance();
    Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get();
    // Null when the stage has no loader. The stage is then built with an empty enemy list and the
    // plain map instead of failing.
    BossLoader* boss = data.GetBossLoader(minorStage);
    if (actors) {
        actors->MakeAllMinionsUseTrigger(false);
        actors->AssignEnemyToFixedEnemyType(boss ? boss->GetStageEnemies() : std::vector<StageEnemy*>{});
    }
    bool resumed = m_LoadFromSaveData;
    if (loader) {
        if (resumed || !boss) loader->Load(MapGrid::SizeType::_11x15, true);
        else loader->LoadBoss(MapGrid::SizeType::_11x15, boss->GetEnemyInfo());
    }
    if (actors) actors->SwitchAllMinionNonBattle(false);
    // Despite its name, the test is true on the final stage itself: with 45 stages, at minor stage
    // 45.
    if (IsNextStageLast())
        if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM("last_boss");
    // A resumed boss stage is rebuilt empty: no enemies, so no boss bar.
    if (!resumed && actors) {
        ShowBossBar(true);
        // Read after the map load, when the boss stage's enemies are in place. The sum is both
        // maximum and value, so the bar starts full.
        float total = actors->AllEnemiesHealth();
        LuDebugLog::Log("AllEnemiesHealth : " + engine::Format("{0}", total));
        if (Lumbra::ProgressBar* bar = m_BossHealthBar.Get()) {
            bar->SetMaxValue(total);
            bar->SetValue(total);
            // The flag is false when the loader asks for the boss bar only, and true without a
            // loader.
            actors->AssignBossHealthBar(bar, boss ? !boss->showBossHealthBarOnly() : true);
        }
    }
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Close();
}

void StageManager::MakeFirstStage() {
    if (Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get()) loader->Load(MapGrid::SizeType::_11x15, true);
    if (ActorManager* actors = ActorManager::Instance()) actors->SwitchAllMinionNonBattle(true);
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Open();
}

void StageManager::MakeGiveUpStage() {
    if (Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get()) loader->Load(MapGrid::SizeType::_11x15, true);
    if (ActorManager* actors = ActorManager::Instance()) actors->SwitchAllMinionNonBattle(true);
    if (engine::SceneObject* giveUp = m_GiveUp.Get()) giveUp->SetActive(true);
    // There is nothing to defeat here, so no clear event is awaited: GoToNextStage may pass at
    // once, and the torches and door already show the open state.
    m_ClearStage = true;
    bool bossNext = m_NextStageType == Type::BOSS;
    for (Torch* t : {m_LeftTorch.Get(), m_RightTorch.Get()})
        if (t) bossNext ? t->TurnOnBoss() : t->TurnOnNormal();
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Open();
}

// ---- stage changes ----

bool StageManager::IsLastStage() const {
    // True once m_MinorStage has moved past the last stage, so with 45 stages at 46, not at 45.
    // Missing tuning or a missing tutorial maker also counts as the end, which makes GoToStage
    // finish instead of loading.
    if (m_MajorStage == 0) {
        TutorialStageMaker* maker = m_TutorialStageMaker.Get();
        return maker ? maker->IsLastStage(m_MinorStage) : true;
    }
    StageEnemyData* data = currStageEnemyData();
    return data ? data->m_TotalStage < m_MinorStage : true;
}

bool StageManager::IsNextStageLast() const {
    if (m_MajorStage == 0) return false;
    StageEnemyData* data = currStageEnemyData();
    return data ? data->m_TotalStage < m_MinorStage + 1 : false;
}

// Maps world x and z to the grid's two axes. Without a map every position is out of bounds.
bool StageManager::IsInBound(const glm::vec3& position, float margin) const {
    Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get();
    Kelvane::MapGrid* grid = loader ? loader->mapGrid() : nullptr;
    return grid && grid->IsInGrid({position.x, position.z}, margin);
}

bool StageManager::HasMap() const {
    Kelvane::StagePixelLoader* loader = m_StagePixelLoader.Get();
    return loader && loader->mapGrid();
}

void StageManager::GoToStage(int majorStage, int minorStage) {
    // Written first because IsLastStage judges by these fields, not by the arguments.
    m_MajorStage = majorStage;
    m_MinorStage = minorStage;
    if (IsLastStage()) {
        EndOfMajorStage();
        return;
    }
    // Holds off further GoToNextStage calls while the screen fades, so one door passage can't
    // advance two stages. LoadNextStage releases it.
    m_ChangingStage = true;
    engine::Image* overlay = m_FadeWhite.Get();
    if (!overlay) {
        LoadNextStage();
        return;
    }
    overlay->Owner().SetActive(true);
    // The callback runs later, so it goes through a reference it can test instead of the raw
    // pointer.
    engine::Ref<engine::Image> ref(overlay);
    engine::Tweens::NewSequence()
        .AppendCallback([ref] {
            if (engine::Image* o = ref.Get()) o->Owner().SetActive(true);
        })
        .Append(engine::Tweens::Fade(*overlay, 1.f, m_FadeDuration))
        .AppendCallback([this] { LoadNextStage(); })
        .SetTarget(this);
}

void StageManager::LoadNextStage() {
    // Reset before the routine starts, because building a rest stage sets it to true again.
    m_ClearStage = false;
    m_ChangingStage = false;
    StartRoutine(LoadRoutine(m_MinorStage));
    // Gets the stage just left: moving from 4 to 5 passes 4.
    if (CardGaugeToggleView* gauge = m_CardGaugeToggleView.Get()) gauge->ActiveToggleItemsAtStage(m_MinorStage - 1);
    FadeOut();
}

// Ignored during a change or after the end. Otherwise the minor stage must be cleared, and a
// refusal is only logged.
void StageManager::GoToNextStage() {
    if (m_ChangingStage || m_StageEnded) return;
    if (!m_ClearStage) {
        LuDebugLog::Log("다음 스테이지로 넘어갈 수 없음.");
        LuDebugLog::Log("스테이지 이동 조건 1. 모든 적 제거, 2. 카드 선택");
        return;
    }
    // May step past the total: from 45 of 45 it becomes 46, which GoToStage recognises as the end.
    m_MinorStage += 1;
    EventManager::Instance().Broadcast("CLOSE_TUTORIAL");
    if (ActorManager* actors = ActorManager::Instance()) actors->ClearAllEnemies();
    GoToStage(m_MajorStage, m_MinorStage);
}

void StageManager::GoToStageEmpty(int majorStage, int minorStage) {
    // Marks the coming load as resumed, so normal and boss stages are built without enemies. There
    // is no fade and no check for the end of the major stage.
    m_LoadFromSaveData = true;
    m_MajorStage = majorStage;
    m_MinorStage = minorStage;
    LuDebugLog::Log("majorStage : " + std::to_string(majorStage) + ", minorStage : " + std::to_string(minorStage));
    m_ClearStage = false;
    StartRoutine(LoadRoutine(minorStage));
}

void StageManager::EndOfMajorStage() {
    // Blocks further stage moves until InitWithMajorStage runs again.
    m_StageEnded = true;
    if (PlayerActor* hero = PlayerActor::Instance()) hero->NotifyCurrentState(m_MajorStage, m_IsLegendMode);
    AnalyticsManager::Instance().StageClear(m_MajorStage, m_IsLegendMode);
    EventManager::Instance().Broadcast("CLEAR_ALL_STAGE");
    // The tutorial doesn't count as a cleared stage, so it sends only the general event.
    if (m_MajorStage != 0) EventManager::Instance().Broadcast("CLEAR_A_STAGE", 1);
}

// ---- fades ----

void StageManager::FadeOut(std::function<void()> after) {
    engine::Image* overlay = m_FadeWhite.Get();
    engine::Ref<engine::Image> ref(overlay);
    // Order matters for the caller: when after runs, the overlay is hidden and the actors are
    // moving again.
    auto finish = [ref, after = std::move(after)] {
        if (engine::Image* o = ref.Get()) o->Owner().SetActive(false);
        if (ActorManager* actors = ActorManager::Instance()) actors->PauseAll(false);
        if (after) after();
    };
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.AppendInterval(m_Interval);
    if (overlay) seq.Append(engine::Tweens::Fade(*overlay, 0.f, m_FadeDuration));
    else seq.AppendInterval(m_FadeDuration);
    seq.AppendCallback(std::move(finish)).SetTarget(this);
}

void StageManager::FadeIn(float duration, std::function<void()> after) {
    engine::Image* overlay = m_FadeWhite.Get();
    if (overlay) {
        // Covering happens inside the call; a zero fade is the white screen at once.
        overlay->Owner().SetActive(true);
        if (duration <= 0) {
            engine::Color c = overlay->color();
            c.a = 1;
            overlay->SetColor(c);
        }
    }
    engine::Ref<engine::Image> ref(overlay);
    engine::Sequence seq = engine::Tweens::NewSequence();
    seq.AppendCallback([ref] {
        if (engine::Image* o = ref.Get()) o->Owner().SetActive(true);
    });
    if (overlay) seq.Append(engine::Tweens::Fade(*overlay, 1.f, duration));
    // This wait follows the fade instead of running beside it: with an overlay and a duration of
    // 0.5, after runs about 1 second in; without one, after 0.5.
    seq.AppendInterval(duration);
    if (after) seq.AppendCallback(std::move(after));
    seq.SetTarget(this);
}

void StageManager::LoadMain() {
    // Undoes whatever speed the battle ran at before the fade begins.
    engine::Time::SetTimeScale(1);
    FadeIn(0.5f, [] { EventManager::Instance().Broadcast("LOAD_SCENE", "1.Main"); });
}

void StageManager::NotifyFailed() { AnalyticsManager::Instance().StageFail(m_MajorStage, m_MinorStage, m_IsLegendMode); }

Lumbra::ProgressBar* StageManager::GetBossHealthBar() const { return m_BossHealthBar.Get(); }

// ---- clear of a minor stage ----

void StageManager::ClearStageAction() {
    // The torches and the sound announce what lies behind the door, using the next type stored
    // when this stage was loaded.
    bool bossNext = m_NextStageType == Type::BOSS;
    for (Torch* t : {m_LeftTorch.Get(), m_RightTorch.Get()})
        if (t) bossNext ? t->TurnOnBoss() : t->TurnOnNormal();
    SoundManager* sound = SoundManager::Instance();
    if (bossNext) {
        // Only an upcoming boss stage vibrates, and the setting counts as on when it is absent.
        if (StaticParams::GetValue("VIBRATION", true).AsBool()) engine::Haptics::Medium();
        if (sound) sound->PlayUIEffect("boss_stage_open");
    } else if (sound) {
        sound->PlayUIEffect("normal_stage_open");
    }
    engine::Tweens::NewSequence()
        .AppendInterval(0.15f)
        .AppendCallback([] {
            if (MainCameraController* camera = MainCameraController::Instance()) camera->Shake(0.3f, 0.4f);
        })
        .SetTarget(this);
    if (Kelvane::Door* door = m_NextStageDoor.Get()) door->Open();
    // This is what lets GoToNextStage pass.
    m_ClearStage = true;
    if (ActorManager* actors = ActorManager::Instance()) actors->SwitchAllMinionNonBattle(true);
    if (m_MajorStage == 1) EventManager::Instance().Broadcast("SHOW_TUTORIAL", m_MinorStage);
}

void StageManager::EventReceived(const std::string& eventId, const engine::AnyRef&, const BoxedValue&) {
    if (eventId != "CLEAR_MINOR_STAGE") return;
    // Runs before the clamp below, so its SHOW_TUTORIAL event carries the minor stage as it stood.
    ClearStageAction();
    ShowBossBar(false);
    Utility::ClearTimeMap();
    // Keeps the recorded stage within the tuning: 46 of 45 is stored as 45. The field itself
    // changes, so later steps see the clamped value as well.
    if (m_MajorStage != 0)
        if (StageEnemyData* data = currStageEnemyData()) m_MinorStage = std::min(m_MinorStage, data->m_TotalStage);
    StageClearDatabase& progress = StageClearDatabase::Instance();
    // The two modes keep separate progress, so the branch has to match the mode picked in
    // InitWithMajorStage.
    if (m_IsLegendMode) progress.SetMaxReachLegendMinorStage(m_MajorStage, m_MinorStage);
    else progress.SetMaxReachMinorStage(m_MajorStage, m_MinorStage);
    PlayDataDatabase& run = PlayDataDatabase::Instance();
    // Mode, stage and actor data are all written to the run record before Save, so that the saved
    // run describes this clear.
    run.SetLegendMode(m_IsLegendMode);
    run.SetLastClearStage(m_MajorStage, m_MinorStage);
    run.UpdateActorPlayData();
    run.Save();
}
