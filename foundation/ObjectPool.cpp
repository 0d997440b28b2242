#include "foundation/ObjectPool.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

ObjectPool* ObjectPool::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<ObjectPool>();
    return s_Instance.Get();
}

void ObjectPool::OnCreated() {
    for (size_t i = 0; i < m_ObjectPoolInfo.Count(); ++i) {
        engine::SceneObject* key = m_ObjectPoolInfo.keys[i].Get();
        if (!key) continue;
        Queue& queue = m_PoolQueue[engine::Ref<engine::SceneObject>(key).Key()];
        queue.key = key;
        for (int n = 0; n < m_ObjectPoolInfo.values[i]; ++n) {
            engine::SceneObject* copy = MakeCopy(*key);
            if (!copy) break;
            copy->SetActive(false);
            queue.copies.emplace_back(copy);
        }
    }
}

engine::SceneObject* ObjectPool::MakeCopy(engine::SceneObject& key) {
    engine::SceneObject* copy = engine::Instantiate(key, &Owner());
    if (!copy) return nullptr;
    copy->GetTransform().SetPosition(glm::vec3(0.f));
    copy->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    return copy;
}

ObjectPool::Queue* ObjectPool::Find(engine::SceneObject* key) {
    auto it = m_PoolQueue.find(engine::Ref<engine::SceneObject>(key).Key());
    return it != m_PoolQueue.end() && it->second.key ? &it->second : nullptr;
}

const ObjectPool::Queue* ObjectPool::Find(engine::SceneObject* key) const {
    return const_cast<ObjectPool*>(this)->Find(key);
}

engine::SceneObject* ObjectPool::Get(engine::SceneObject* key) {
    if (!key) {
        engine::Log::Error("key값은 null이 될 수 없음");
        return nullptr;
    }
    Queue* queue = Find(key);
    if (!queue) {
        engine::Log::Error("ObjectPool::Get - " + key->Name() + " 값에 해당하는 Pool 없음");
        return nullptr;
    }
    engine::SceneObject* copy = nullptr;
    // A copy that someone destroyed while it waited is skipped, never handed out.
    while (!copy && !queue->copies.empty()) {
        engine::SceneObject* front = queue->copies.front().Get();
        queue->copies.pop_front();
        if (front && !front->IsDestroying()) copy = front;
    }
    if (!copy) copy = MakeCopy(*key);
    if (!copy) return nullptr;
    copy->SetActive(true);
    return copy;
}

void ObjectPool::Release(engine::SceneObject* key, engine::SceneObject* value) {
    if (!value || value->IsDestroying()) return;
    value->SetParent(&Owner());
    value->SetActive(false);
    Queue* queue = key ? Find(key) : nullptr;
    if (!queue) {
        engine::Log::Error("ObjectPool::Get - " + (key ? key->Name() : std::string("null")) + " 값에 해당하는 Pool 없음");
        return;
    }
    queue->copies.emplace_back(value);
}

size_t ObjectPool::WaitingCount(engine::SceneObject* key) const {
    const Queue* queue = Find(key);
    if (!queue) return 0;
    size_t n = 0;
    for (auto& c : queue->copies) n += c ? 1 : 0;
    return n;
}
