/*
 * Creates the enemies and minions of a battle and runs operations on whole groups of them:
 * counting, pausing, healing, upgrading and reviving. The groups are the scene objects below the
 * pools, walked afresh on each call, so there is little bookkeeping to keep in step. Upgrade
 * totals are stored here and handed to the living fighters, and CreateMinion gives them to later
 * minions as well. Kill events arrive through the event bus; when a recount finds no living enemy,
 * a delayed step stops the allies and broadcasts the rewards and the next screen.
 */
#include "battle/actors/ActorManager.h"

#include <cctype>
#include <cmath>

#include "battle/actors/FighterBody.h"
#include "battle/actors/MinionRegenIcon.h"
#include "battle/actors/MinionTemplates.h"
#include "battle/enemies/EnemyActor.h"
#include "battle/stage/StageManager.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "foundation/EventManager.h"
#include "foundation/StaticParams.h"
#include "foundation/Utility.h"
#include "playerdata/InventoryDatabase.h"
#include "playerdata/StageUnitDatabase.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/RectTransform.h"

#include <charconv>

namespace {
// Degrees to radians in single precision, written out: spawn spots land the same on every build.
constexpr float kDegToRad = 0.017453292f;
constexpr float kMinSpawnRadius = 1.5f;
constexpr float kMaxSpawnRadius = 4.f;
constexpr int kMaxSpotDraws = 100;
// Half a unit inside the map's edge (a negative margin narrows the grid).
constexpr float kSpotMargin = -0.5f;
constexpr int kAvoidancePriorities = 100;
constexpr float kClearDelay = 0.7f;
constexpr float kClearChainStep = 0.5f;

// OnCreated and OnRemoved both walk this list, so a key added here is also unregistered.
const char* const kListenedKeys[] = {"KILL_ENEMY_PLAYER", "KILL_ENEMY_MINION", "PLAYER_REVIVE", "MINION_COUNT_INCREASE"};

// "EnemyGoblin" -> "GOBLIN", "BossGolem1" -> "GOLEM1": short enough for the shape's label.
std::string LabelOf(const std::string& kind) {
    // One prefix at most is cut, and only when something remains after it: a kind named just
    // "Boss" keeps its name.
    std::string s = kind;
    for (const char* prefix : {"Enemy", "Boss"})
        if (s.rfind(prefix, 0) == 0 && s.size() > std::char_traits<char>::length(prefix)) {
            s = s.substr(std::char_traits<char>::length(prefix));
            break;
        }
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Whether the map's edge limits the search around `origin`: only when a stage map exists and
// the origin lies on it (tests and a scene without the stage driver have none; before the
// first map is laid out the grid is not the ground the hero stands on).
bool MapLimits(const glm::vec3& origin) {
    StageManager* stage = StageManager::Instance();
    return stage && stage->HasMap() && stage->IsInBound(origin, 0.f);
}

// Call this only after MapLimits has returned true: the stage manager is used here without a null
// check.
bool InsideMap(const glm::vec3& spot) { return StageManager::Instance()->IsInBound(spot, kSpotMargin); }

// Walks depth first. An inactive child, or one being destroyed, is skipped together with
// everything below it, so hidden fighters do not show up in counts or group operations built on
// this.
void CollectDeep(const engine::SceneObject& object, std::vector<Actor*>& out) {
    for (auto& child : object.Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        if (Actor* a = child->GetComponent<Actor>()) out.push_back(a);
        CollectDeep(*child, out);
    }
}

// The fighters at any depth below `pool` (active objects, hierarchy order), into `out`,
// keeping its storage.
void CollectBelow(const engine::SceneObject* pool, std::vector<Actor*>& out) {
    out.clear();
    if (!pool || !pool->ActiveInHierarchy()) return;
    CollectDeep(*pool, out);
}
}  // namespace

// The cached manager is dropped when its scene is gone or unloaded or its object is being
// destroyed, and the search runs again. The result may still be null, so callers have to check it.
ActorManager* ActorManager::Instance() {
    ActorManager* cached = s_Instance.Get();
    if (cached) {
        engine::Scene* scene = cached->Owner().GetScene();
        if (!scene || scene->Unloaded() || cached->Owner().IsDestroying()) cached = nullptr;
    }
    if (!cached) {
        cached = engine::FindObjectOfType<ActorManager>();
        s_Instance = cached;
    }
    return cached;
}

// The listener captures this, which is why OnRemoved has to unregister it: a key left behind would
// call into a removed manager.
void ActorManager::OnCreated() {
    ICardEffectTarget::SetCurrent(this);
    auto received = [this](const std::string& key, const engine::AnyRef&, const BoxedValue& param) { OnEvent(key, param); };
    for (const char* key : kListenedKeys) EventManager::Instance().Listen(key, this, received);
}

void ActorManager::OnRemoved() {
    ICardEffectTarget::ClearCurrent(this);
    for (const char* key : kListenedKeys) EventManager::Instance().Unlisten(key, this);
}

// Sets the cap outright, so a MINION_COUNT_INCREASE that arrives earlier is overwritten.
void ActorManager::StartUp() {
    bool legend = StaticParams::GetValue("legendMode", false).AsBool();
    m_MaxMinionCount = legend ? kLegendMinionCap : kMinionCap;
    BroadcastMinionCount();
}

void ActorManager::BroadcastMinionCount() {
    EventManager::Instance().Broadcast("MINION_COUNT_UPDATE", std::pair<int, int>(m_CurrMinionCount, m_MaxMinionCount));
}

void ActorManager::OnEvent(const std::string& key, const BoxedValue& param) {
    if (key == "KILL_ENEMY_PLAYER" || key == "KILL_ENEMY_MINION") {
        OnKill();
    } else if (key == "PLAYER_REVIVE") {
        // The hero comes first, since ReviveAllMinions places the fallen minions around the hero's
        // position.
        if (PlayerActor* hero = m_PlayerActor.Get()) hero->Revive();
        ReviveAllMinions();
    } else if (key == "MINION_COUNT_INCREASE") {
        // A parameter that is not an int adds nothing, but the count is still broadcast.
        m_MaxMinionCount += param.GetKind() == BoxedValue::Kind::Int ? param.AsInt() : 0;
        BroadcastMinionCount();
    }
}

// ---------------------------------------------------------------------------------------------
// Counts and group operations (they walk the pools on each call: kills, stage loads, buttons)

void ActorManager::Collect(const engine::SceneObject* pool, std::vector<Actor*>& out) const { CollectBelow(pool, out); }

// Includes dead fighters whose objects are still active; GetEnemyCount leaves them out. The count
// methods share m_Scratch, so its content holds only until the next of them runs.
int ActorManager::EnemiesCount() const {
    Collect(m_EnemyPool.Get(), m_Scratch);
    return int(m_Scratch.size());
}

int ActorManager::GetEnemyCount() const {
    Collect(m_EnemyPool.Get(), m_Scratch);
    int alive = 0;
    for (Actor* a : m_Scratch)
        if (!a->IsDead()) ++alive;
    return alive;
}

// Counted afresh from the pool, so dead minions drop out. m_CurrMinionCount is a separate tally,
// raised by CreateMinion.
int ActorManager::AllMinionCount() const {
    Collect(m_AllyPool.Get(), m_Scratch);
    int alive = 0;
    for (Actor* a : m_Scratch)
        if (a != m_PlayerActor.Get() && a->ActorType() == Actor::Type::MINION && !a->IsDead()) ++alive;
    return alive;
}

// Sums the maximum, not the current health, so damage already dealt does not change the result.
float ActorManager::AllEnemiesHealth() const {
    Collect(m_EnemyPool.Get(), m_Scratch);
    float sum = 0;
    for (Actor* a : m_Scratch) sum += a->GetInfo().MaxHealth;
    return sum;
}

float ActorManager::SumOfAllHealthWeight(const std::vector<EnemyActor*>& enemies) {
    float sum = 0;
    for (const EnemyActor* e : enemies)
        if (e) sum += e->m_HealthWeight;
    return sum;
}

// Hands out 0 to 99 in turn and starts again at 0 after 99, so neighbours in spawn order get
// different priorities.
int ActorManager::NextAvoidancePriority() {
    int priority = m_NextObstaclePriority;
    m_NextObstaclePriority = (m_NextObstaclePriority + 1) % kAvoidancePriorities;
    return priority;
}

void ActorManager::DamagableAllAllies(bool value) {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->m_Damagable = value;
}

void ActorManager::DisablePlayerActorAttack() {
    // The old range is overwritten and not remembered here.
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->GetInfo().AttackRange = 0;
}

void ActorManager::SetPlayerActorHealth(float value) {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->SetHealth(value);
}

void ActorManager::PauseAll(bool value) {
    m_IsPausedAll = value;
    // The hero lives under the ally pool too and hears it twice; pausing is idempotent.
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->SetPause(value);
    // A local list instead of m_Scratch: SetPause runs fighter code, and a count called from there
    // would refill the shared list in the middle of the loop.
    std::vector<Actor*> actors;
    Collect(m_AllyPool.Get(), actors);
    for (Actor* a : actors) a->SetPause(value);
    Collect(m_EnemyPool.Get(), actors);
    for (Actor* a : actors) a->SetPause(value);
}

// Removes the enemies without killing them: Dead does not run, so there is no death clip or
// release step. Inactive enemies below the root are not found by the walk.
void ActorManager::ClearAllEnemies() {
    engine::SceneObject* root = m_EnemyRoot.Get();
    if (!root) return;
    std::vector<Actor*> actors;
    CollectBelow(root, actors);
    for (Actor* a : actors)
        if (&a->Owner() != root) engine::Destroy(&a->Owner());
    m_Enemies.clear();
}

void ActorManager::KillAllEnemy() {
    // A kind that splits on death leaves children behind: they go in the next pass, so a
    // kill-all leaves no one standing (each fighter still dies once).
    std::vector<Actor*> actors;
    // The bound ends the loop even if some kind leaves new fighters behind on every death.
    // Normally it ends earlier, in the first pass that finds no one alive.
    for (int pass = 0; pass < 8; ++pass) {
        Collect(m_EnemyPool.Get(), actors);
        bool anyAlive = false;
        for (Actor* a : actors)
            if (!a->IsDead()) {
                anyAlive = true;
                a->Kill();
            }
        if (!anyAlive) return;
    }
}

void ActorManager::AssignBossHealthBar(Lumbra::ProgressBar* bar, bool showOwnHealthBar) {
    std::vector<Actor*> actors;
    Collect(m_EnemyPool.Get(), actors);
    for (Actor* a : actors)
        if (auto* enemy = dynamic_cast<EnemyActor*>(a)) enemy->AssignBossHealthBar(bar, showOwnHealthBar);
}

// ---------------------------------------------------------------------------------------------
// Enemy creation

engine::SceneObject* ActorManager::InstantiateEnemy(const std::string& key) {
    std::optional<ActorInfo> info = StageUnitDatabase::Instance().GetEnemyInfo(key);
    if (!info) return nullptr;  // the database has said which key it lacks
    engine::SceneObject* prefab = info->Prefab.Get();
    if (!prefab) {
        engine::Log::Warning("ActorManager - {0}의 Prefab이 없음", key);
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(*prefab, m_EnemyRoot.Get());
    if (Actor* actor = copy->GetComponent<Actor>()) {
        // The database record must be in place before Initialize, which takes the actor's original
        // values from m_Info; IncreaseHealth later measures from those.
        actor->m_Info = *info;
        actor->Initialize();
        actor->SetAvoidancePriority(NextAvoidancePriority());
    }
    ++m_TotalEnemyCount;
    return Track(copy);
}

// Unlike the overload with a key, this one leaves the prefab's own m_Info as it is and does not
// call Initialize.
engine::SceneObject* ActorManager::InstantiateEnemy(engine::SceneObject* prefab) {
    if (!prefab) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*prefab, m_EnemyRoot.Get());
    if (Actor* actor = copy->GetComponent<Actor>()) actor->SetAvoidancePriority(NextAvoidancePriority());
    ++m_TotalEnemyCount;
    return Track(copy);
}

engine::SceneObject* ActorManager::Track(engine::SceneObject* enemy) {
    // Forget what was destroyed since, so the list stays as long as one map's enemies.
    std::erase_if(m_Enemies, [](const engine::Ref<engine::SceneObject>& e) { return !e; });
    m_Enemies.emplace_back(enemy);
    return enemy;
}

// Builds an enemy from code for a kind that has no template. It uses m_EnemyRoot unchecked, so the
// caller must have tested it, as Instantiate does.
engine::SceneObject* ActorManager::MakeStandIn(const std::string& kind) {
    engine::SceneObject& made = m_EnemyRoot->CreateChild(kind);
    made.SetTag("Enemy");
    made.SetLayer(engine::Layers::NameToLayer("Enemy"));
    auto* standIn = made.AddComponent<StandInEnemy>();
    standIn->m_Kind = kind;
    // True when the name starts with "Boss"; the search is tied to position 0, so "MiniBoss" is
    // not a boss.
    bool boss = kind.rfind("Boss", 0) == 0;
    if (boss) standIn->m_MaxHealth = 1000;
    // A plain fighter with the kind's name: it stands, can be aimed at, shot and killed.
    FighterBodyLook bodyLook;
    bodyLook.letter = LabelOf(kind);
    bodyLook.color = boss ? engine::Color(0.55f, 0.1f, 0.75f, 1) : engine::Color(0.85f, 0.2f, 0.2f, 1);
    bodyLook.allySide = false;
    bodyLook.radius = boss ? 0.8f : 0.4f;
    FighterParts parts = BuildFighterBody(made, bodyLook);
    if (auto* body = made.GetComponent<engine::SpriteRenderer>()) {
        if (boss) body->m_Sprite = "star";
        body->m_LabelSize = boss ? 0.45f : 0.26f;
    }
    // The collider takes the radius of the drawn body: 0.8 for a boss and 0.4 for others.
    made.AddComponent<engine::CapsuleCollider>()->SetRadius(bodyLook.radius);
    auto* enemy = made.AddComponent<EnemyActor>();
    parts.ApplyTo(*enemy);
    // Health and maximum must start equal: 1000 for a boss, otherwise StandInEnemy's own default.
    enemy->m_Info.Health = enemy->m_Info.MaxHealth = standIn->m_MaxHealth;
    enemy->m_Info.AttackRange = 0;  // it never strikes back
    ++m_TotalEnemyCount;
    return Track(&made);
}

engine::SceneObject* ActorManager::InstantiateEnemy(engine::SceneObject* prefab, const glm::vec3& position, float radius) {
    engine::SceneObject* copy = InstantiateEnemy(prefab);
    if (copy) copy->GetTransform().SetPosition(GetRandomPosition(position, radius));
    return copy;
}

engine::SceneObject* ActorManager::InstantiateEnemy(const std::string& key, const glm::vec3& position, float radius) {
    engine::SceneObject* copy = InstantiateEnemy(key);
    if (!copy) return nullptr;
    copy->GetTransform().SetPosition(GetRandomPosition(position, radius));
    if (Actor* actor = copy->GetComponent<Actor>()) actor->SetAvoidancePriority(NextAvoidancePriority());
    return copy;
}

// Places the enemy that the stage set-up assigned to a map cell type. A type without an entry, or
// with an empty prefab name, yields null and the cell stays empty.
engine::SceneObject* ActorManager::Instantiate(Kelvane::MapCell::EType eType, const glm::vec3& localPosition,
                                               const glm::quat& rotation) {
    (void)rotation;  // map enemies face where their template faces
    if (!m_EnemyRoot) {
        engine::Log::Error("ActorManager - m_EnemyRoot가 할당되지 않음");
        return nullptr;
    }
    auto entry = m_EnemyType.find(eType);
    if (entry == m_EnemyType.end() || entry->second.m_Prefab.name.empty()) return nullptr;
    const std::string& kind = entry->second.m_Prefab.name;
    engine::TemplateRegistry& registry = engine::TemplateRegistry::Instance();
    engine::SceneObject* tpl = registry.Has(kind) ? registry.Get(kind) : s_TemplateMaker ? s_TemplateMaker(kind) : nullptr;
    engine::SceneObject* copy = tpl ? InstantiateEnemy(tpl) : MakeStandIn(kind);
    if (!copy) return nullptr;
    copy->GetTransform().SetPosition(localPosition);
    // Map enemies start paused and stay so until SetPause(false) reaches them, for example through
    // PauseAll(false).
    if (Actor* actor = copy->GetComponent<Actor>()) actor->SetPause(true);
    return copy;
}

// For a named enemy from the database at an exact spot: no random offset, and paused like the
// map's enemies.
engine::SceneObject* ActorManager::InstantiateNamed(const std::string& key, const glm::vec3& position) {
    engine::SceneObject* copy = InstantiateEnemy(key);
    if (!copy) return nullptr;
    copy->GetTransform().SetPosition(position);
    if (Actor* actor = copy->GetComponent<Actor>()) actor->SetPause(true);
    return copy;
}

// The radius is drawn once, between 1.5 and 4, and then kept for all attempts at finding a spot.
glm::vec3 ActorManager::GetRandomPosition(const glm::vec3& origin) {
    return GetRandomPosition(origin, engine::Random::Range(kMinSpawnRadius, kMaxSpawnRadius));
}

// Draws up to 100 spots, takes the first that is free of obstacles and inside the map, and falls
// back to the origin itself. The caller therefore always gets a position, though in a crowded
// place several fighters may share it.
glm::vec3 ActorManager::GetRandomPosition(const glm::vec3& origin, float radius) {
    const bool limited = MapLimits(origin);
    for (int draw = 0; draw < kMaxSpotDraws; ++draw) {
        // The two axes use separate angles, so spots fill a square around the origin rather than a
        // circle. With a radius of 2, angles 0 and 90 give an offset of (2, 2), about 2.83 away,
        // while 90 and 0 give practically no offset. The radius is not a minimum distance.
        int a = engine::Random::Range(0, 360);
        float x = origin.x + std::cos(float(a) * kDegToRad) * radius;
        int b = engine::Random::Range(0, 360);
        float z = origin.z + std::sin(float(b) * kDegToRad) * radius;
        glm::vec3 spot(x, origin.y, z);
        // The hero starts near the map's lower edge: a spot past the edge is as blocked as a wall.
        if (!Utility::HitObstacle(spot) && (!limited || InsideMap(spot))) return spot;
    }
    engine::Log::Warning("ActorManager - 빈 자리를 찾지 못해 원점 사용 : ({0}, {1})", origin.x, origin.z);
    return origin;
}

// ---------------------------------------------------------------------------------------------
// Stage set-up

StageEnemy* ActorManager::PickRandomEnemy(const std::vector<StageEnemy*>& list) const {
    // An empty list has to be caught before the draw, because no index would be valid.
    if (list.empty()) return nullptr;
    return list[size_t(engine::Random::Range(0, int(list.size())))];
}

// The three types are drawn independently, so one enemy can fill two or all of them. The entries
// are copies, so later changes to the list do not reach them.
void ActorManager::AssignEnemyToEnemyType(const std::vector<StageEnemy*>& list) {
    if (list.empty()) return;
    for (auto kind : {Kelvane::MapCell::EType::ENEMY1, Kelvane::MapCell::EType::ENEMY2, Kelvane::MapCell::EType::ENEMY3})
        if (StageEnemy* pick = PickRandomEnemy(list)) m_EnemyType[kind] = *pick;
}

void ActorManager::AssignEnemyToFixedEnemyType(const std::vector<StageEnemy*>& list) {
    // The position in the list picks the type: index 0 fills type 1, index 1 type 2. A null entry
    // leaves its type as it was without shifting the ones after it.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]) m_EnemyType[Kelvane::MapCell::EType(int(i) + 1)] = *list[i];
}

// The pointer leads into m_EnemyType, so a later assignment to the same type changes what it
// shows. Null means that the type has no enemy assigned.
const StageEnemy* ActorManager::EnemyTypeOf(Kelvane::MapCell::EType eType) const {
    auto it = m_EnemyType.find(eType);
    return it == m_EnemyType.end() ? nullptr : &it->second;
}

// Weights are taken as they stand and not divided by their sum. With a stageHealth of 1000 a
// weight of 0.25 gives 250, and the enemies add up to the stage's total only if their weights add
// up to 1.
void ActorManager::Distribute(float stageDPS, float stageHealth) {
    std::vector<Actor*> actors;
    Collect(m_EnemyPool.Get(), actors);
    for (Actor* a : actors) {
        auto* enemy = dynamic_cast<EnemyActor*>(a);
        if (!enemy) continue;
        ActorInfo& info = enemy->GetInfo();
        info.Damage = enemy->m_DamageWeight * stageDPS;
        info.MaxHealth = enemy->m_HealthWeight * stageHealth;
        // Everyone starts at full health again, so this belongs before the fight: run in the
        // middle of it, it would undo damage already dealt.
        info.Health = info.MaxHealth;
        enemy->UpdateHealthBar();
    }
}

// Regroups the allies around the world's origin for a new minor stage. The hero is put exactly
// there. Active allies move and appear again; inactive minions come back only if they may be
// revived at this stage, and then they wait paused.
void ActorManager::ResetAllyMinionsPosition(int minorStage) {
    PlayerActor* hero = m_PlayerActor.Get();
    if (hero) hero->GetTransform().SetPosition(glm::vec3(0.f));
    if (!m_AllyPool) return;
    // True includes inactive objects, without which fallen minions could not be found for revival.
    for (Actor* a : m_AllyPool->GetComponentsInChildren<Actor>(true)) {
        if (a == hero) continue;
        glm::vec3 spot = GetRandomPosition(glm::vec3(0.f));
        if (a->Owner().ActiveInHierarchy()) {
            a->GetTransform().SetPosition(spot);
            a->Appear();
        } else if (auto* minion = dynamic_cast<MinionActor*>(a); minion && minion->IsRevivableAtStage(minorStage)) {
            minion->Revive();
            minion->GetTransform().SetPosition(spot);
            minion->SetPause(true);
        }
        a->ResetPath();
    }
}

void ActorManager::SwitchAllMinionNonBattle(bool value) {
    // The flag keeps exactly the value given to NonBattleMode. It is stored even without a minion
    // root, so CreateMinion can put later minions in the same mode.
    m_IsBattleMode = value;
    if (!m_MinionRoot) return;
    for (MinionActor* m : m_MinionRoot->GetComponentsInChildren<MinionActor>(false)) m->NonBattleMode(value);
}

// Inactive minions are switched too, so one revived later has the same collider mode as the rest.
void ActorManager::MakeAllMinionsUseTrigger(bool value) {
    std::vector<MinionActor*> minions;
    CollectMinions(minions);
    for (MinionActor* m : minions) engine::Physics::SetCollidersTrigger(m->Owner(), value);
}

// Unlike Collect, this also returns inactive minions, which reviving needs. Callers that want only
// living ones must check for themselves.
void ActorManager::CollectMinions(std::vector<MinionActor*>& out) const {
    out.clear();
    if (!m_AllyPool) return;
    for (MinionActor* m : m_AllyPool->GetComponentsInChildren<MinionActor>(true))
        if (!m->Owner().IsDestroying()) out.push_back(m);
}

// ---------------------------------------------------------------------------------------------
// Minion creation

void ActorManager::InstantiateMinion(MinionUnitType type) { InstantiateMinion(type, false); }

// The main minion comes from its own inventory slot, the others from a random item.
// UpdateMinionInfo refreshes the item before CreateMinion reads it, and a missing item gives null.
// Any type other than Warrior is handled as an archer.
engine::SceneObject* ActorManager::InstantiateMinion(MinionUnitType type, bool isMainMinion) {
    EnsureMinionTemplates();
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    if (type == MinionUnitType::Warrior) {
        std::shared_ptr<EquipTileItemWarrior> item = isMainMinion ? inventory.ReadMainWarrior() : inventory.ReadRandomWarrior();
        if (!item) return nullptr;
        item->UpdateMinionInfo();
        return CreateMinion(*item, type, isMainMinion);
    }
    std::shared_ptr<EquipTileItemArcher> item = isMainMinion ? inventory.ReadMainArcher() : inventory.ReadRandomArcher();
    if (!item) return nullptr;
    item->UpdateMinionInfo();
    return CreateMinion(*item, MinionUnitType::Archer, isMainMinion);
}

// Warriors are searched before archers, so an id present in both yields a warrior.
engine::SceneObject* ActorManager::InstantiateMinionById(const std::string& id, bool isMainMinion) {
    EnsureMinionTemplates();
    InventoryDatabase& inventory = InventoryDatabase::Instance();
    if (std::shared_ptr<EquipTileItemWarrior> warrior = inventory.ReadWarriorById(id))
        return CreateMinion(*warrior, MinionUnitType::Warrior, isMainMinion);
    if (std::shared_ptr<EquipTileItemArcher> archer = inventory.ReadArcherById(id))
        return CreateMinion(*archer, MinionUnitType::Archer, isMainMinion);
    engine::Log::Error("Id가 {0}인 Minion 없음", id);
    return nullptr;
}

// All minions are made here, whichever way their item was found. The cap m_MaxMinionCount is not
// consulted, so a caller that wants it kept must check before calling.
engine::SceneObject* ActorManager::CreateMinion(const EquipTileItem& item, MinionUnitType type, bool isMainMinion) {
    engine::SceneObject* prefab = item.Prefab.Get();
    engine::SceneObject* root = m_MinionRoot.Get();
    if (!prefab || !root) {
        engine::Log::Warning("ActorManager - {0}의 Prefab이 없음", item.Id);
        return nullptr;
    }
    // A copy of the kind's template at a free spot around the hero.
    PlayerActor* hero = m_PlayerActor.Get();
    glm::vec3 around = hero ? hero->GetTransform().Position() : glm::vec3(0.f);
    engine::SceneObject* copy = engine::Instantiate(*prefab, root);
    copy->GetTransform().SetPosition(GetRandomPosition(around));
    // A prefab without a MinionActor still gives back its copy, but it is neither counted nor
    // upgraded and gets no revive tile.
    auto* minion = copy->GetComponent<MinionActor>();
    if (!minion) {
        engine::Log::Warning("ActorManager - {0}에 MinionActor가 없음", prefab->Name());
        return copy;
    }
    // On the hero's side, appearing, and in or out of battle as the stage is.
    minion->minionId = item.Id;
    minion->SetPause(false);
    minion->UnitType = type;
    minion->m_AlliesPool = m_AllyPool;
    minion->Appear();
    minion->NonBattleMode(m_IsBattleMode);
    minion->SetAvoidancePriority(NextAvoidancePriority());
    // The main minion is marked, at its top level and a little larger.
    minion->ActiveMainMinionParticle(isMainMinion);
    minion->m_IsMainMinion = isMainMinion;
    if (isMainMinion) {
        minion->LevelUpMax();
        copy->GetTransform().SetLocalScale(glm::vec3(1.15f));
    }
    // Counted only now, after the early returns above, so a failed creation does not raise the
    // number shown.
    ++m_CurrMinionCount;
    BroadcastMinionCount();
    // The run's upgrades of its kind so far.
    const bool warrior = type == MinionUnitType::Warrior;
    // Each minion gets its own copy of its kind's totals, so a change to one minion's stat does
    // not spread to the others. This is how a late minion catches up with upgrades chosen before
    // it came.
    minion->stat = (warrior ? m_WarriorMinionStat : m_ArcherMinionStat).Copy();
    (warrior ? m_WarriorActors : m_ArcherActors).emplace_back(minion);
    minion->Upgrade(minion->stat);
    // Its revive tile in the strip.
    if (engine::SceneObject* strip = m_MinionRegenProgress.Get()) {
        engine::SceneObject* tile = engine::Instantiate(MinionRegenIconTemplate(), strip);
        // Tiles line up left to right in the order the minions came.
        if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
            rect->SetAnchors({0, 0.5f}, {0, 0.5f});
            rect->SetPivot({0, 0.5f});
            // The new tile is already among the children, hence the minus one: the first tile sits
            // at 0, the third at 2 * 72 = 144.
            rect->SetAnchoredPosition({float(strip->Children().size() - 1) * 72.f, 0});
        }
        if (auto* icon = tile->GetComponent<MinionRegenIcon>()) {
            icon->Initialize(item.Icon);
            minion->AssignRegenIcon(icon);
        }
    }
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Upgrades, revive

void ActorManager::UpgradePlayer(PlayerUpgradeOption option, float ratio) {
    // The ratios add up instead of multiplying: two cards of 0.25 make 0.5. The hero is then given
    // the totals, not the latest step, and the totals are kept even while there is no hero.
    switch (option) {
        case PlayerUpgradeOption::AttackUp: m_PlayerStat.PowerUpRatio += ratio; break;
        case PlayerUpgradeOption::HealthUp: m_PlayerStat.HealthUpRatio += ratio; break;
        case PlayerUpgradeOption::AttackSpeed: m_PlayerStat.AttackSpeedRatio += ratio; break;
        case PlayerUpgradeOption::CriticalDamage: m_PlayerStat.CriticalDamageRatio += ratio; break;
        case PlayerUpgradeOption::CriticalProb: m_PlayerStat.CriticalProbRatio += ratio; break;
        case PlayerUpgradeOption::DodgeProb: m_PlayerStat.DodgeProb += ratio; break;
        default:
            // An unknown option changes no total; the hero is still given the old totals below.
            engine::Log::Error("{0} 값에 해당하는 UpgradePlayer가 구현 되지 않았음", ToString(option));
            break;
    }
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->Upgrade(m_PlayerStat);
}

void ActorManager::RecoverPlayerByRatio(float ratio) {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->HealSelf(ratio);
}
void ActorManager::AddPlayerBackShotCount() {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->AddBackShotCount();
}
void ActorManager::AddPlayerFrontShotCount() {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->AddFrontShotCount();
}
void ActorManager::AddPlayerMultiShotCount() {
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->AddMultiShotCount();
}
// The pointer leads into the hero itself, so it must not be kept beyond the hero's life. It is
// null without a hero.
ActorSpecialInfo* ActorManager::PlayerSpecialInfo() {
    PlayerActor* hero = m_PlayerActor.Get();
    return hero ? &hero->GetSpecialInfo() : nullptr;
}
ManaGauge* ActorManager::PlayerManaGauge() {
    PlayerActor* hero = m_PlayerActor.Get();
    return hero ? hero->m_ManaGauge.Get() : nullptr;
}

// Both parts go into a single Recover, so a minion shows one heal number at most, and its maximum
// caps the sum.
void ActorManager::HealAllMinion(float value, float additional) {
    std::vector<Actor*> allies;
    Collect(m_AllyPool.Get(), allies);
    for (Actor* a : allies)
        if (a->ActorType() == Actor::Type::MINION) a->Recover(value + additional);
}

// The hero is left out by type, and dead minions by their flag. A ratio above 1 counts as 1: with
// a maximum of 200, 1.5 heals 200, not 300.
void ActorManager::HealAllMinionByRatio(float ratio) {
    std::vector<Actor*> allies;
    Collect(m_AllyPool.Get(), allies);
    for (Actor* a : allies)
        if (a->ActorType() == Actor::Type::MINION && !a->IsDead()) {
            // MinionActor::HealSelf: the ratio of the maximum, never past it.
            a->Recover(a->GetInfo().MaxHealth * std::min(ratio, 1.f));
            a->PlayInvincibleParticleInternal(2.f);  // shown, not made invincible
        }
}

void ActorManager::UpgradeMinion(MinionUpgradeOption option, float ratio) {
    // References to the stored totals, not copies, so CreateMinion sees these upgrades too.
    MinionActor::Stat& w = m_WarriorMinionStat;
    MinionActor::Stat& a = m_ArcherMinionStat;
    switch (option) {
        case MinionUpgradeOption::AttackUp:
        // The attack-speed card raises the minions' power like the attack card: their attack speed
        // stays what their equipment makes it.
        case MinionUpgradeOption::AttackSpeed: w.PowerUpRatio += ratio; a.PowerUpRatio += ratio; break;
        case MinionUpgradeOption::HealthUp: w.HealthUpRatio += ratio; a.HealthUpRatio += ratio; break;
        case MinionUpgradeOption::CriticalDamage: w.CriticalDamageRatio += ratio; a.CriticalDamageRatio += ratio; break;
        case MinionUpgradeOption::CriticalProb: w.CriticalProbRatio += ratio; a.CriticalProbRatio += ratio; break;
        // The shield is a switch set for both kinds, and the ratio plays no part. The four
        // level-up options below change one kind only and raise its level along with its ratio.
        case MinionUpgradeOption::SuperShield: w.WarrirUseSuperShield = a.WarrirUseSuperShield = true; break;
        case MinionUpgradeOption::WarriorWeaponLevelUp: w.PowerUpRatio += ratio; w.WeaponLevel += 1; break;
        case MinionUpgradeOption::WarriorArmorLevelUp: w.HealthUpRatio += ratio; w.ArmorLevel += 1; break;
        case MinionUpgradeOption::ArcherWeaponLevelUp: a.PowerUpRatio += ratio; a.WeaponLevel += 1; break;
        case MinionUpgradeOption::ArcherArmorLevelUp: a.HealthUpRatio += ratio; a.ArmorLevel += 1; break;
        default: break;
    }
    // Both kinds are refreshed even if one total changed. The lists keep entries of destroyed
    // minions, which the Ref turns into null and the loop passes over.
    for (auto& m : m_WarriorActors)
        if (MinionActor* minion = m.Get()) minion->Upgrade(w);
    for (auto& m : m_ArcherActors)
        if (MinionActor* minion = m.Get()) minion->Upgrade(a);
}

void ActorManager::ReviveAllMinions() {
    std::vector<MinionActor*> minions;
    CollectMinions(minions);
    PlayerActor* hero = m_PlayerActor.Get();
    glm::vec3 around = hero ? hero->GetTransform().Position() : glm::vec3(0.f);
    // Living minions are healed to full where they stand. The others are revived, moved near the
    // hero, unpaused, and have their dead stage set back to 0.
    for (MinionActor* m : minions) {
        if (m->Owner().ActiveInHierarchy() && !m->IsDead()) {
            m->HealSelf(1.f, 0.f);
            continue;
        }
        m->Revive();
        m->GetTransform().SetPosition(GetRandomPosition(around));
        m->SetPause(false);
        m->SetDeadStage(0);
    }
}

void ActorManager::HealAllMinionsSelf(float ratio) {
    std::vector<MinionActor*> minions;
    CollectMinions(minions);
    // The list includes fallen and hidden minions, so both are filtered out here; healing must not
    // stand in for Revive.
    for (MinionActor* m : minions)
        if (m->Owner().ActiveInHierarchy() && !m->IsDead()) m->HealSelf(ratio, 0.f);
}

void ActorManager::HealAllMinionsByRatio(float ratio) { HealAllMinionByRatio(ratio); }

std::vector<std::string> ActorManager::GetAllMinionsPlayDataString() const {
    std::vector<std::string> out;
    if (!m_AllyPool || !m_AllyPool->ActiveInHierarchy()) return out;
    for (MinionActor* m : m_AllyPool->GetComponentsInChildren<MinionActor>(false))
        if (!m->Owner().IsDestroying()) out.push_back(m->GetPlayDataString());
    return out;
}

namespace {
// Keeps empty fields: "a,,b" gives three, and an empty text gives one empty field, so the result
// is never empty. The views point into the given text, which has to outlive them.
std::vector<std::string_view> SplitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

// The whole field must be a number, so "0.5x" fails. from_chars also accepts "inf" and "nan",
// which isfinite turns away; a NaN would pass through the later clamp unchanged.
bool ParseFloat(std::string_view text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Trailing characters, an empty field and a value too large for int all fail.
bool ParseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Upper and lower case are treated alike, so "True" matches; with a space or any other extra
// character it does not.
bool IsTrueText(std::string_view text) {
    if (text.size() != 4) return false;
    const char* t = "true";
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != t[i]) return false;
    return true;
}
}  // namespace

// Restores minions from two forms of entry, told apart by the number of fields. Two fields are
// health ratio and dead stage. Four or more are id, main flag, ratio and dead stage, with further
// fields ignored. An entry such as "w1,True,0.5,2" restores w1 as a main minion at ratio 0.5 and
// dead stage 2; entries with one or three fields are skipped.
void ActorManager::SpawnMinionsFromPlayData(const std::vector<std::string>& playData) {
    // The older form kept only health and dead stage; the main minions were not in the list.
    if (!playData.empty() && SplitFields(playData.front()).size() == 2)
        if (PlayerActor* hero = m_PlayerActor.Get()) hero->LoadMainMinion(false);
    for (const std::string& entry : playData) {
        std::vector<std::string_view> fields = SplitFields(entry);
        float ratio = 0;
        int deadStage = 0;
        engine::SceneObject* made = nullptr;
        if (fields.size() == 2) {
            if (!ParseFloat(fields[0], ratio) || !ParseInt(fields[1], deadStage)) continue;
            // The short form carries no id, so a random archer from the inventory takes the place.
            std::shared_ptr<EquipTileItemArcher> archer = InventoryDatabase::Instance().ReadRandomArcher();
            if (!archer) continue;
            made = InstantiateMinionById(archer->Id, false);
        } else if (fields.size() >= 4) {
            // The numbers are parsed before anything is created, so an unreadable entry leaves no
            // half-restored minion behind.
            if (!ParseFloat(fields[2], ratio) || !ParseInt(fields[3], deadStage)) continue;
            made = InstantiateMinionById(std::string(fields[0]), IsTrueText(fields[1]));
        } else {
            continue;
        }
        // A damaged save costs that minion at most; the ratio stays a ratio.
        ratio = std::clamp(ratio, 0.f, 1.f);
        if (MinionActor* minion = made ? made->GetComponent<MinionActor>() : nullptr) minion->SetPlayData(ratio, deadStage);
    }
}

// ---------------------------------------------------------------------------------------------
// Last kill of a minor stage

void ActorManager::OnKill() {
    // Counts the living anew instead of subtracting one, so enemies born from a split and repeated
    // kill events cannot throw the number off.
    m_TotalEnemyCount = GetEnemyCount();
    // When the last two enemies die together, both events may find no one alive. The check on the
    // pending call keeps the stage from being cleared twice, so the name here must match the one
    // given to Invoke.
    if (m_TotalEnemyCount != 0 || IsInvoking("OnPostKillAllEnemy")) return;
    Invoke("OnPostKillAllEnemy", kClearDelay, [this] { OnPostKillAllEnemy(); });
}

void ActorManager::OnPostKillAllEnemy() {
    // The fight is over, so the hero's m_Damagable flag is taken away before the clear sequence
    // starts; DamagableAllAllies(true) gives it back.
    if (PlayerActor* hero = m_PlayerActor.Get()) hero->m_Damagable = false;
    std::vector<Actor*> allies;
    Collect(m_AllyPool.Get(), allies);
    for (Actor* a : allies)
        if (a != m_PlayerActor.Get())
            if (engine::NavAgent* agent = a->m_Agent.Get(); agent && agent->IsActiveAndEnabled()) agent->SetIsStopped(true);
    // Copied now, so a change to the member before the callback runs does not affect this clear.
    bool block = blockCardGagueIncrease;
    engine::Sequence chain = engine::Tweens::NewSequence();
    chain.AppendCallback([block] {
        EventManager& bus = EventManager::Instance();
        bus.Broadcast("COLLECT_ALL_ITEMS");
        // Items are collected in either case; the block holds back both the card gauge and the
        // mana gauge.
        if (block) return;
        bus.Broadcast("CARD_GAUGE_INCREASE");
        StageManager* stage = StageManager::Instance();
        // A boss stage gives 5, any other 1, and so does a scene without a stage manager.
        bus.Broadcast("MANA_GAUGE_INCREASE", stage && stage->IsBossStage() ? 5 : 1);
    });
    chain.AppendInterval(kClearChainStep);
    // Runs 0.5 s after the rewards, so about 1.2 s after the last kill once the 0.7 s delay is
    // added.
    chain.AppendCallback([] {
        StageManager* stage = StageManager::Instance();
        // Before the last stage the minor stage is cleared directly; otherwise, or without a stage
        // manager, the card selection is shown.
        EventManager::Instance().Broadcast(stage && stage->IsNextStageLast() ? "CLEAR_MINOR_STAGE" : "CARD_SELECTION_SHOW");
    });
    chain.SetTarget(this);
}
