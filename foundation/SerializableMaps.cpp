/*
 * Backs the sound map with two parallel lists plus a cache of clips already found. Lookups try the
 * cache first, then scan the lists, so the first entry of a repeated key decides.
 */
#include "foundation/SerializableMaps.h"

void StringAudioDictionary::Add(const std::string& key, const std::string& clipName) {
    keys.push_back(key);
    values.push_back(clipName);
}

void StringAudioDictionary::Add(const std::string& key, engine::ClipRef clip) {
    // Contains must run before the push below, or it would find the new key itself.
    if (!Contains(key) && clip) m_Resolved[key] = clip;
    keys.push_back(key);
    values.push_back(clip ? clip->Name() : std::string());
}

bool StringAudioDictionary::Contains(const std::string& key) const {
    for (auto& k : keys)
        if (k == key) return true;
    return false;
}

engine::ClipRef StringAudioDictionary::Find(const std::string& key) const {
    auto it = m_Resolved.find(key);
    if (it != m_Resolved.end()) return it->second;
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
        if (keys[i] != key) continue;
        engine::ClipRef clip = engine::AudioClips::Get(values[i]);
        // Only a found clip is cached; a failed one is asked for again on the next lookup.
        if (clip) m_Resolved[key] = clip;
        return clip;
    }
    return nullptr;
}
