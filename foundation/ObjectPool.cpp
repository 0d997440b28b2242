/*
 * Keeps a queue of inactive copies for each template, handed out by Get or Borrow and taken back
 * by Release. Taking pops the oldest usable copy or makes a new one; Borrow also notes a due time,
 * and Tick releases the copy once it has passed. Queues are found by the template's handle. Counts
 * of the copies made are used to reserve room ahead in the queues and the loans list.
 */
#include "foundation/ObjectPool.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

ObjectPool* ObjectPool::Instance() {
    if (!s_Instance) s_Instance = engine::FindObjectOfType<ObjectPool>();
    return s_Instance.Get();
}

void ObjectPool::OnCreated() {
    // From here on AddPool fills its list at once; a list added earlier waits for the loop below.
    m_Filled = true;
    for (size_t i = 0; i < m_ObjectPoolInfo.Count(); ++i) Fill(m_ObjectPoolInfo.keys[i].Get(), m_ObjectPoolInfo.values[i]);
}

// Adds to whatever the queue already holds, so filling one key with 3 and then 2 makes 5 copies. A
// failed copy ends the filling early.
void ObjectPool::Fill(engine::SceneObject* key, int count) {
    if (!key) return;
    Queue& queue = m_PoolQueue[engine::Ref<engine::SceneObject>(key).Key()];
    queue.key = key;
    for (int n = 0; n < count; ++n) {
        engine::SceneObject* copy = MakeCopy(*key);
        if (!copy) break;
        copy->SetActive(false);
        queue.copies.ReserveFor(++queue.made);
        queue.copies.PushBack(copy);
    }
}

void ObjectPool::AddPool(engine::SceneObject* key, int count) {
    m_ObjectPoolInfo.Add(key, count);
    if (m_Filled) Fill(key, count);
}

// The loans list grows in steps: the first copy reserves 64 places and the 65th raises that to
// 128.
engine::SceneObject* ObjectPool::MakeCopy(engine::SceneObject& key) {
    engine::SceneObject* copy = engine::Instantiate(key, &Owner());
    if (!copy) return nullptr;
    // Every copy may be out on loan at once: the loans list keeps room for them all.
    if (m_Borrowed.capacity() < ++m_CopiesMade) m_Borrowed.reserve(std::max<size_t>({64, m_CopiesMade, m_Borrowed.capacity() * 2}));
    // Only a fresh copy is put at the origin, unrotated. Release and TakeOrMake do not reset the
    // placement, so a user of Get must set it.
    copy->GetTransform().SetPosition(glm::vec3(0.f));
    copy->GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    return copy;
}

ObjectPool::Queue* ObjectPool::Find(engine::SceneObject* key) {
    auto it = m_PoolQueue.find(engine::Ref<engine::SceneObject>(key).Key());
    // An entry whose template was destroyed counts as no pool, even though it is still in the map.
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
    return TakeOrMake(*queue);
}

engine::SceneObject* ObjectPool::TakeOrMake(Queue& queue) {
    engine::SceneObject* copy = nullptr;
    // A copy that someone destroyed while it waited is skipped, never handed out.
    while (!copy && !queue.copies.Empty()) {
        engine::SceneObject* front = queue.copies.PopFront();
        if (front && !front->IsDestroying()) copy = front;
    }
    if (!copy && queue.key) {
        copy = MakeCopy(*queue.key);
        // Reserves the place this copy needs when it comes back; it is not queued now, as it goes
        // straight to the caller.
        if (copy) queue.copies.ReserveFor(++queue.made);
    }
    if (!copy) return nullptr;
    copy->SetActive(true);
    return copy;
}

engine::SceneObject* ObjectPool::Borrow(engine::SceneObject* key, float seconds) {
    if (!key) return nullptr;
    Queue* queue = Find(key);
    if (!queue) {
        queue = &m_PoolQueue[engine::Ref<engine::SceneObject>(key).Key()];
        // Find accepts a queue only while its key is set, so without this the later Release would
        // not find it.
        queue->key = key;
    }
    engine::SceneObject* copy = TakeOrMake(*queue);
    if (!copy) return nullptr;
    // Placed where a fresh copy would stand, so a user that sets only the position sees the same.
    copy->GetTransform().SetPosition(key->GetTransform().Position());
    copy->GetTransform().SetRotation(key->GetTransform().Rotation());
    // A copy lent at time 10.0 for 0.5 seconds goes back in the first Tick at 10.5 or later. Its
    // user must not release it as well, or it would be queued twice.
    m_Borrowed.push_back({engine::Ref<engine::SceneObject>(key), engine::Ref<engine::SceneObject>(copy),
                          engine::Time::TimeAsDouble() + double(seconds)});
    return copy;
}

void ObjectPool::Tick() {
    if (m_Borrowed.empty()) return;
    const double now = engine::Time::TimeAsDouble();
    size_t kept = 0;
    for (size_t i = 0; i < m_Borrowed.size(); ++i) {
        Borrowed b = m_Borrowed[i];
        if (b.until > now) {
            // Running loans are packed to the front in their old order. If only the second of
            // three is over, the third moves to index 1 and the list shrinks to 2.
            m_Borrowed[kept++] = b;
            continue;
        }
        // A copy destroyed meanwhile (its new parent went) is simply forgotten.
        if (engine::SceneObject* copy = b.copy.Get()) Release(b.key.Get(), copy);
    }
    m_Borrowed.resize(kept);
}

void ObjectPool::Release(engine::SceneObject* key, engine::SceneObject* value) {
    if (!value || value->IsDestroying()) return;
    // Done before the queue is looked up, so a copy whose template has no pool still ends up
    // hidden under this object, though it is not queued again.
    value->SetParent(&Owner());
    value->SetActive(false);
    Queue* queue = key ? Find(key) : nullptr;
    if (!queue) {
        engine::Log::Error("ObjectPool::Get - " + (key ? key->Name() : std::string("null")) + " 값에 해당하는 Pool 없음");
        return;
    }
    queue->copies.PushBack(value);
}

size_t ObjectPool::WaitingCount(engine::SceneObject* key) const {
    const Queue* queue = Find(key);
    if (!queue) return 0;
    return queue->copies.LiveCount();
}
