#pragma once
// Recycles copies of templates (effects, pickups, flying icons) instead of creating and
// destroying them in battle. Copies wait inactive under the pool's object, first in first out;
// the pool makes a new copy whenever a list runs dry, without an upper bound.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/CopyQueue.h"
#include "foundation/SerializableMaps.h"

class ObjectPool : public engine::ComponentT<ObjectPool> {
public:
    template <class V>
    void Fields(V& v) {
        v("m_ObjectPoolInfo.keys", m_ObjectPoolInfo.keys);
        v("m_ObjectPoolInfo.values", m_ObjectPoolInfo.values);
    }

    // The pool of the current scene (found by type when the cached one is gone).
    static ObjectPool* Instance();

    // An active copy of the template `key` (the caller places it), or none when `key` is none
    // or has no pool here.
    engine::SceneObject* Get(engine::SceneObject* key);
    // Gives the copy `value` of template `key` back: under the pool, inactive, at the back of
    // the template's list. Each copy is released once by its user.
    void Release(engine::SceneObject* key, engine::SceneObject* value);
    // An active copy of `key` that goes back by itself after `seconds` of game time (a hit
    // spark that lives as long as its particles). A template seen for the first time gets its
    // list here, so short-lived effects need no set-up; none only when `key` is none.
    engine::SceneObject* Borrow(engine::SceneObject* key, float seconds);
    // Gives back the borrowed copies whose time is up.
    void Tick() override;

    // Makes the configured copies up front.
    void OnCreated() override;
    // One more configured list: its copies are made now when the pool has made its others.
    void AddPool(engine::SceneObject* key, int count);

    // Copies waiting for `key` (for tests and debugging).
    size_t WaitingCount(engine::SceneObject* key) const;

    ObjectIntDictionary m_ObjectPoolInfo;

private:
    struct Queue {
        engine::Ref<engine::SceneObject> key;
        CopyQueue copies;
        size_t made = 0;  // copies of the key made so far: the queue keeps room for them all
    };
    struct Borrowed {
        engine::Ref<engine::SceneObject> key, copy;
        double until = 0;
    };
    engine::SceneObject* MakeCopy(engine::SceneObject& key);
    void Fill(engine::SceneObject* key, int count);
    engine::SceneObject* TakeOrMake(Queue& queue);
    Queue* Find(engine::SceneObject* key);
    const Queue* Find(engine::SceneObject* key) const;

    // By the template's handle: a handle never matches a later object in the same slot.
    std::map<uint64_t, Queue> m_PoolQueue;
    std::vector<Borrowed> m_Borrowed;
    size_t m_CopiesMade = 0;
    bool m_Filled = false;  // the configured copies are made
    static inline engine::Ref<ObjectPool> s_Instance;
};
