/*
 * Rebuilds a stage in the scene from a layout asset. Load finishes its checks before it touches
 * anything, then prepares the unit database, clears the old layout, places props and units and
 * bakes the navigation mesh last, so that the mesh sees the new objects. Because the bake happens
 * in the same call, old objects go through Retire rather than a bare Destroy. Malformed entries
 * inside a valid layout are skipped and do not fail the load.
 */
#include "battle/map/StageLoader.h"

#include <nlohmann/json.hpp>

#include "battle/map/StageLayoutFile.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectQueries.h"
#include "engine/core/Scene.h"
#include "engine/platform/Assets.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/LuDebugLog.h"
#include "playerdata/StageUnitDatabase.h"

namespace Kelvane {

namespace {

// The first of the name's two or three '-'-separated parts as a number, or none.
std::optional<int> MajorStageOf(const std::string& name) {
    // Begins with one empty part to receive the text before the first '-': "1-3-b" splits into 1,
    // 3 and b, while "-3" leaves the first part empty and gives none.
    std::vector<std::string> parts(1);
    for (char c : name) {
        if (c == '-') parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    const std::string& first = parts.front();
    // With at most six digits the value stays within 999999, so std::stoi below cannot overflow
    // and throw.
    if (first.empty() || first.size() > 6) return std::nullopt;
    for (char c : first)
        if (c < '0' || c > '9') return std::nullopt;
    return std::stoi(first);
}

// Out of every query and collision at once (the engine destroys at the end of the frame), so
// the mesh baked right after does not see it.
void Retire(engine::SceneObject& object) {
    object.GetTransform().SetPosition({0, 100, 0});
    object.SetActive(false);
    engine::Destroy(&object);
}

// Gathers the children before retiring them, so the child list is not walked while its objects
// change. A null `keep` spares no name.
void RetireChildren(engine::SceneObject& parent, const char* keep) {
    std::vector<engine::SceneObject*> doomed;
    for (const auto& child : parent.Children())
        if (!child->IsDestroying() && (!keep || child->Name() != keep)) doomed.push_back(child.get());
    for (engine::SceneObject* child : doomed) Retire(*child);
}

}  // namespace

bool StageLoader::Load(const std::string& name) {
    if (!StageLayoutFile::IsValidName(name)) {
        LuDebugLog::LogError("StageLoader - a layout name may hold letters, digits, '-' and '_' only: '" + name + "'");
        return false;
    }
    std::string path = "Stage/" + name;
    auto text = engine::Assets::LoadText(path);
    if (!text) {
        path += "-b";
        text = engine::Assets::LoadText(path);
    }
    if (!text) {
        LuDebugLog::LogErrorFormat("{0} 이름에 해당하는 스테이지 파일이 없음", name);
        return false;
    }
    LuDebugLog::Log("Load success! path : " + path);
    std::optional<int> major = MajorStageOf(name);
    if (!major) {
        LuDebugLog::Log("name이 x-x 형식이 아님 : " + name);
        return false;
    }
    // The last argument turns parse exceptions off; broken text comes back as a discarded value,
    // tested next.
    auto layout = nlohmann::json::parse(*text, nullptr, false);
    if (layout.is_discarded() || !layout.is_object()) {
        LuDebugLog::LogError("StageLoader - " + path + " is not a layout (a JSON object)");
        return false;
    }
    // The first step with an effect, hence after the last check. The database gets the number less
    // one: "1-3" prepares 0.
    StageUnitDatabase::Instance().Prepare(*major - 1);
    ClearLayout();
    PlaceProps(layout);
    PlaceUnits(layout);
    if (engine::NavMeshSurface* nav = m_NavigationSurface.Get()) nav->BuildNavMesh();
    return true;
}

// If a major stage is listed twice, the first entry decides.
int StageLoader::GetMaxMinorStage(int majorStage) const {
    for (const MinorStageInfo& info : m_MinorStageInfo)
        if (info.majorStage == majorStage) return info.maxMinorStage;
    LuDebugLog::Log("StageLoader$GetMaxMinorStage - " + std::to_string(majorStage) + "에 해당하는 majorStage가 없음");
    return 0;
}

// Has to run before the new props exist: it searches the scene by tag and would retire them too.
// Old enemies are found as children of `m_EnemyRoot`; the markers are left to PlaceUnits.
void StageLoader::ClearLayout() {
    if (engine::Scene* scene = Owner().GetScene())
        for (const char* tag : StageLayoutFile::kTags)
            for (engine::SceneObject* object : engine::FindObjectsWithTag(*scene, tag)) Retire(*object);
    if (engine::SceneObject* enemies = m_EnemyRoot.Get()) RetireChildren(*enemies, nullptr);
}

engine::SceneObject* StageLoader::MakeProp(size_t tagIndex) {
    const char* tag = StageLayoutFile::kTags[tagIndex];
    engine::SceneObject* parent = m_LayoutRoot.Get();
    engine::SceneObject* made = nullptr;
    if (tagIndex < m_Templates.size() && m_Templates[tagIndex].Get()) {
        made = engine::Instantiate(*m_Templates[tagIndex].Get(), parent);
    } else if (engine::Scene* scene = Owner().GetScene()) {
        made = &scene->CreateObject(tag, parent);
        auto* box = made->AddComponent<engine::SpriteRenderer>();
        box->m_Sprite = "square";
        box->m_Color = engine::Color(0.55f, 0.5f, 0.45f, 1);
        box->m_Label = tag;
        box->m_LabelSize = 0.3f;
    }
    // Copies of a template are tagged too, whatever tag the template carries, because ClearLayout
    // and the layout writer find props by tag alone.
    if (made) made->SetTag(tag);
    return made;
}

void StageLoader::PlaceProps(const nlohmann::json& layout) {
    for (size_t i = 0; i < StageLayoutFile::kTags.size(); ++i) {
        auto list = layout.find(StageLayoutFile::kTags[i]);
        if (list == layout.end() || !list->is_array()) continue;
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            // An entry without any usable vector still makes a prop, which keeps the transform it
            // was created with.
            if (engine::SceneObject* prop = MakeProp(i)) StageLayoutFile::ApplyPlacement(*prop, entry);
        }
    }
}

void StageLoader::PlaceUnits(const nlohmann::json& layout) {
    StageInfo* info = m_StageInfo.Get();
    if (!info) return;
    // Null stands for both a non-object and an absent key, so look-ups can be nested without
    // exceptions. The result points into the layout and must not outlive it.
    auto field = [](const nlohmann::json& j, const char* key) -> const nlohmann::json* {
        if (!j.is_object()) return nullptr;
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    const nlohmann::json* bounds = field(layout, "Bounds");
    const std::pair<const char*, engine::Ref<engine::SceneObject>*> sides[] = {
        {"Top", &info->Top}, {"Bottom", &info->Bottom}, {"Left", &info->Left}, {"Right", &info->Right}};
    for (const auto& [key, ref] : sides)
        if (engine::SceneObject* bound = ref->Get())
            if (const nlohmann::json* placement = bounds ? field(*bounds, key) : nullptr)
                StageLayoutFile::ApplyPlacement(*bound, *placement);

    const nlohmann::json* unit = field(layout, "UnitPosition");
    if (engine::SceneObject* start = info->StartPosition.Get())
        if (const nlohmann::json* at = unit ? field(*unit, "StartPosition") : nullptr)
            if (auto p = StageLayoutFile::ReadVector(*at)) start->GetTransform().SetPosition(*p);

    // Cleared even if the layout names no enemies, so the list never mixes markers of two layouts.
    info->EnemyPosition.clear();
    const nlohmann::json* enemies = unit ? field(*unit, "EnemyPositions") : nullptr;
    if (enemies && enemies->is_array())
        for (const auto& entry : *enemies) {
            const nlohmann::json* key = field(entry, "Name");
            const nlohmann::json* at = field(entry, "Position");
            auto p = at ? StageLayoutFile::ReadVector(*at) : std::nullopt;
            // Without a non-empty text name and a readable position, an entry yields neither
            // marker nor enemy.
            if (!key || !key->is_string() || key->get<std::string>().empty() || !p) continue;
            info->EnemyPosition.emplace_back(key->get<std::string>(), *p);
        }
    if (engine::SceneObject* markers = info->EnemyPositionRoot.Get()) {
        // "Enemies" is the container of the made enemies, not a marker, so it has to survive the
        // exchange of markers.
        RetireChildren(*markers, "Enemies");
        for (const auto& [key, p] : info->EnemyPosition) {
            engine::SceneObject& marker = markers->CreateChild(key);
            marker.GetTransform().SetPosition(p);
        }
    }
    engine::SceneObject* enemyRoot = m_EnemyRoot.Get();
    if (!enemyRoot || !enemyActorGenerator) return;
    // A key for which the generator returns nothing is passed over; its marker and list entry
    // remain.
    for (const auto& [key, p] : info->EnemyPosition)
        if (engine::SceneObject* enemy = enemyActorGenerator->InstantiateNamed(key, p)) enemy->SetParent(enemyRoot, true);
}

}  // namespace Kelvane
