#pragma once
// The two maps that scenes fill with their configuration. Each is stored as two parallel lists
// (keys and values), which is what scene values in JSON can express; lookups go through the
// map built from them.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

// Template object to a count (the pool's copies made up front).
class ObjectIntDictionary {
public:
    void Add(engine::SceneObject* key, int value) {
        keys.emplace_back(key);
        values.push_back(value);
    }
    size_t Count() const { return keys.size() < values.size() ? keys.size() : values.size(); }

    std::vector<engine::Ref<engine::SceneObject>> keys;
    std::vector<int> values;
};

// Text to object (the skill factory's circle templates). The first entry of a key wins.
class StringObjectDictionary {
public:
    void Add(const std::string& key, engine::SceneObject* value) {
        keys.push_back(key);
        values.emplace_back(value);
    }
    // None when the key is missing (or its object is gone).
    engine::SceneObject* Find(const std::string& key) const {
        for (size_t i = 0; i < Count(); ++i)
            if (keys[i] == key) return values[i].Get();
        return nullptr;
    }
    bool Contains(const std::string& key) const {
        for (size_t i = 0; i < Count(); ++i)
            if (keys[i] == key) return true;
        return false;
    }
    size_t Count() const { return keys.size() < values.size() ? keys.size() : values.size(); }

    std::vector<std::string> keys;
    std::vector<engine::Ref<engine::SceneObject>> values;
};

// Whole number to whole number (a stage's minor-stage numbers). The first entry of a key wins.
class IntIntDictionary {
public:
    void Add(int key, int value) {
        keys.push_back(key);
        values.push_back(value);
    }
    // `fallback` when the key is missing.
    int Find(int key, int fallback) const {
        for (size_t i = 0; i < Count(); ++i)
            if (keys[i] == key) return values[i];
        return fallback;
    }
    bool Contains(int key) const {
        for (size_t i = 0; i < Count(); ++i)
            if (keys[i] == key) return true;
        return false;
    }
    size_t Count() const { return keys.size() < values.size() ? keys.size() : values.size(); }

    std::vector<int> keys;
    std::vector<int> values;
};

// Sound key to audio clip. `values` holds clip names (keys of assets/sounds); a clip is read on
// first lookup. The first entry of a key wins.
class StringAudioDictionary {
public:
    void Add(const std::string& key, const std::string& clipName);
    void Add(const std::string& key, engine::ClipRef clip);
    // None when the key is missing (or its clip file is).
    engine::ClipRef Find(const std::string& key) const;
    bool Contains(const std::string& key) const;
    size_t Count() const { return keys.size(); }

    std::vector<std::string> keys;
    std::vector<std::string> values;

private:
    mutable std::map<std::string, engine::ClipRef> m_Resolved;
};
