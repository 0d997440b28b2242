#include "battle/actors/ActorManager.h"

#include <cctype>

#include "battle/stage/StageEnemy.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// "EnemyGoblin" -> "GOBLIN", "BossGolem1" -> "GOLEM1": short enough for the shape's label.
std::string LabelOf(const std::string& kind) {
    std::string s = kind;
    for (const char* prefix : {"Enemy", "Boss"})
        if (s.rfind(prefix, 0) == 0 && s.size() > std::char_traits<char>::length(prefix)) {
            s = s.substr(std::char_traits<char>::length(prefix));
            break;
        }
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

ActorManager* ActorManager::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<ActorManager>();
    return s_Instance.Get();
}

void ActorManager::OnRemoved() {
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void ActorManager::AssignEnemyToEnemyType(const std::vector<StageEnemy*>& enemies) {
    m_EnemyTypes.fill(nullptr);
    if (enemies.empty()) return;
    for (size_t k = 1; k < m_EnemyTypes.size(); ++k)
        m_EnemyTypes[k] = enemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enemies.size())))];
}

void ActorManager::AssignEnemyToFixedEnemyType(const std::vector<StageEnemy*>& enemies) {
    m_EnemyTypes.fill(nullptr);
    for (size_t k = 0; k < enemies.size() && k + 1 < m_EnemyTypes.size(); ++k) m_EnemyTypes[k + 1] = enemies[k];
}

engine::SceneObject* ActorManager::Instantiate(Kelvane::MapCell::EType eType, const glm::vec3& localPosition,
                                               const glm::quat& rotation) {
    size_t slot = static_cast<size_t>(eType);
    StageEnemy* kind = slot < m_EnemyTypes.size() ? m_EnemyTypes[slot] : nullptr;
    if (!kind) return nullptr;
    const std::string& name = kind->m_Prefab.name;
    engine::SceneObject* made = nullptr;
    if (engine::TemplateRegistry::Instance().Has(name)) {
        made = engine::Instantiate(*engine::TemplateRegistry::Instance().Get(name));
    } else {
        engine::Scene* scene = Owner().GetScene();
        if (!scene) return nullptr;
        made = &scene->CreateObject(name);
        made->SetTag("Enemy");
        made->SetLayer(engine::Layers::NameToLayer("Enemy"));
        auto* standIn = made->AddComponent<StandInEnemy>();
        standIn->m_Kind = name;
        bool boss = name.rfind("Boss", 0) == 0;
        if (boss) standIn->m_MaxHealth = 1000;
        float size = boss ? 1.6f : 0.8f;
        made->AddComponent<engine::CapsuleCollider>()->SetRadius(size * 0.5f);
        auto* body = made->AddComponent<engine::SpriteRenderer>();
        body->m_Sprite = boss ? "star" : "circle";
        body->m_Size = {size, size};
        body->m_Color = boss ? engine::Color(0.55f, 0.1f, 0.75f, 1) : engine::Color(0.85f, 0.2f, 0.2f, 1);
        body->m_OutlineColor = engine::Color(0.05f, 0.05f, 0.08f, 1);
        body->m_ShowFacing = true;
        body->m_Label = LabelOf(name);
        body->m_LabelSize = boss ? 0.45f : 0.26f;
        body->SetSortingOrder(20);
    }
    made->GetTransform().SetPosition(localPosition);
    made->GetTransform().SetRotation(rotation);
    m_Enemies.emplace_back(made);
    return made;
}

void ActorManager::ClearAllEnemies() {
    for (auto& e : m_Enemies)
        if (engine::SceneObject* o = e.Get()) engine::Destroy(o);
    m_Enemies.clear();
}

float ActorManager::AllEnemiesHealth() const {
    float total = 0;
    for (auto& e : m_Enemies)
        if (engine::SceneObject* o = e.Get())
            if (auto* s = o->GetComponent<StandInEnemy>()) total += s->m_MaxHealth;
    return total;
}

void ActorManager::PauseAll(bool value) { m_IsPausedAll = value; }
