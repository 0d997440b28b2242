#pragma once
// Maps by minion kind that scene data fills, stored as two parallel lists like the maps of
// foundation/SerializableMaps.h: a kind's templates, a kind's level, a kind's upgrade record.
// The first entry of a kind wins.
#include <vector>

#include "battle/actors/MinionActor.h"
#include "battle/actors/MinionUnitType.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

// The templates of one kind (the value of MinionTypePrefabDictionary).
struct MinionPrefabArrayStorage {
    std::vector<engine::Ref<engine::SceneObject>> array;
};

// One kind's upgrade record (the value of MinionTypeStatDictionary).
struct MinionTypeStatStorage {
    MinionActor::Stat stat;
};

template <class Value>
class MinionTypeDictionary {
public:
    void Add(MinionUnitType key, Value value) {
        keys.push_back(key);
        values.push_back(std::move(value));
    }
    // None when the kind is missing.
    const Value* Find(MinionUnitType key) const {
        for (size_t i = 0; i < Count(); ++i)
            if (keys[i] == key) return &values[i];
        return nullptr;
    }
    bool Contains(MinionUnitType key) const { return Find(key) != nullptr; }
    size_t Count() const { return keys.size() < values.size() ? keys.size() : values.size(); }

    std::vector<MinionUnitType> keys;
    std::vector<Value> values;
};

class MinionTypePrefabDictionary : public MinionTypeDictionary<MinionPrefabArrayStorage> {};
class MinionTypeLevelDictionary : public MinionTypeDictionary<int> {};
class MinionTypeStatDictionary : public MinionTypeDictionary<MinionTypeStatStorage> {};
