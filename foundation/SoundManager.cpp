/*
 * Plays effects and music by key and limits how many effects overlap. The public effect calls each
 * pick a channel and a table and pass them to PlayEffectSound, which decides on admission, finds
 * the clip, books it and plays it. Booking takes a unit from m_PlayableSoundCount and raises the
 * key's entry in m_SoundPlayCount; a delayed call undoes both after the clip's length. Music takes
 * no part in this accounting. Tables must be loaded before PrepareEffects, which walks their keys.
 */
#include "foundation/SoundManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextFormat.h"

SoundManager* SoundManager::Instance() {
    // The manager is searched for only while the cached reference is empty. A failed search is not
    // remembered, so the next call searches and logs again.
    if (!_instance) _instance = engine::FindObjectOfType<SoundManager>();
    if (!_instance) {
        engine::Log::Error("씬에 SoundManager가 추가된 오브젝트가 없음");
        return nullptr;
    }
    return _instance.Get();
}

namespace {
std::string MissingSound(const std::string& key) { return "키 " + key + "에 해당하는 효과음 없음"; }
}  // namespace

void SoundManager::PlayPlayerEffect(const std::string& key, int maxPlayCount, bool alwaysPlayable) {
    PlayEffectSound(m_PlayerSoundSource.Get(), m_PlayerSoundDic, key, maxPlayCount, alwaysPlayable);
}
void SoundManager::PlayEnemyEffect(const std::string& key, int maxPlayCount) {
    PlayEffectSound(m_EnemySoundSource.Get(), m_EnemySoundDic, key, maxPlayCount, false);
}
void SoundManager::PlayUIEffect(const std::string& key, int maxPlayCount) {
    // The fixed true lets interface sounds play whatever the budget or maxPlayCount says, and they
    // take no unit from the limited effects.
    PlayEffectSound(m_EtcSFXSource.Get(), m_UISoundDic, key, maxPlayCount, true);
}
void SoundManager::PlayImpact(const std::string& key, int maxPlayCount, bool) {
    PlayEffectSound(m_PlayerImpactedSoundSource.Get(), m_ImpactSoundDic, key, maxPlayCount, false);
}
void SoundManager::PlayMinionImpact(const std::string& key, int maxPlayCount, bool) {
    PlayEffectSound(m_MinionImpactedSoundSource.Get(), m_ImpactSoundDic, key, maxPlayCount, false);
}
void SoundManager::PlayEnemyImpact(const std::string& key, int maxPlayCount, bool) {
    PlayEffectSound(m_EnemyImpactedSoundSource.Get(), m_ImpactSoundDic, key, maxPlayCount, false);
}

void SoundManager::PlayEnemyImpact(const engine::ClipRef& clip) {
    if (auto* source = m_EnemyImpactedSoundSource.Get()) source->PlayOneShot(clip);
}

// The order matters: admission first, then the clip, then the booking. With 20 limited sounds
// pending the budget is 0, so a 21st is dropped unless alwaysPlayable is set.
void SoundManager::PlayEffectSound(engine::AudioSource* audioSource, const StringAudioDictionary& soundDic,
                                   std::string key, int maxPlayCount, bool alwaysPlayable) {
    // Effect keys in the tables must be lower case to be found here, while PlayBGM compares its
    // key unchanged.
    key = engine::ToLowerAscii(std::move(key));
    bool admitted;
    if (m_PlayableSoundCount >= 1) {
        // Called on its own line because `alwaysPlayable || ...` could skip it, and with it the
        // registration of the key.
        bool each = IsPlayableEach(key, maxPlayCount);  // registers a new key
        admitted = each || alwaysPlayable;
    } else {
        admitted = alwaysPlayable;
    }
    if (!admitted) return;

    // A missing clip returns before anything is booked, so it cannot use up budget.
    engine::ClipRef clip = soundDic.Find(key);
    if (!clip) {
        engine::Log::Warning(MissingSound(key));
        return;
    }
    // Both counters move together here and are given back together by the timer. Sounds that are
    // always playable skip this, so they never count towards a key's limit.
    if (!alwaysPlayable) {
        m_PlayableSoundCount -= 1;
        m_SoundPlayCount[key] += 1;
        StartReleaseTimer(clip->Length(), key);
    }
    if (audioSource) audioSource->PlayOneShot(clip);
}

// Callers must have taken one unit before each call. Starting a timer without that would lift the
// budget above kSoundBudget: 20 goes to 19 on booking and back to 20 on release.
void SoundManager::StartReleaseTimer(float seconds, const std::string& key) {
    // A delayed call of this component: it runs in game time and is dropped with the manager, so
    // a timer never reaches a manager that its scene has already freed.
    // The key's counter, not the key: the call then fits in place and a sound costs no
    // allocation (the map keeps every key it ever saw, so the counter stays where it is).
    int* count = key.empty() ? nullptr : &m_SoundPlayCount[key];
    Invoke("ReleaseSound", seconds, [this, count] {
        m_PlayableSoundCount += 1;
        if (count) *count -= 1;
    });
}

// Run this after the tables are filled, since keys added later are not prepared and get their clip
// and counter on first use.
void SoundManager::PrepareEffects() {
    for (const StringAudioDictionary* dic : {&m_PlayerSoundDic, &m_EnemySoundDic, &m_UISoundDic, &m_ImpactSoundDic})
        for (const std::string& key : dic->keys) {
            // Played keys are looked up in lower case (PlayEffectSound).
            std::string lower = engine::ToLowerAscii(key);
            (void)dic->Find(lower);
            // An existing counter keeps its value, so sounds still pending are not forgotten.
            // Counters go by key alone: a key present in two tables, or played on several impact
            // channels, shares one limit.
            m_SoundPlayCount.try_emplace(std::move(lower), 0);
        }
}

// A limit of -1 means unlimited. Otherwise the pending count must be below it: with a limit of 2,
// a count of 1 passes and a count of 2 does not. A new key is entered with 0, so a limit of 0
// refuses it too.
bool SoundManager::IsPlayableEach(const std::string& key, int maxPlayCount) {
    auto it = m_SoundPlayCount.find(key);
    if (it != m_SoundPlayCount.end()) return maxPlayCount == -1 || it->second < maxPlayCount;
    m_SoundPlayCount[key] = 0;
    return maxPlayCount == -1 || maxPlayCount > 0;
}

// Counts booked plays whose release has not run yet. Unlike IsPlayableEach, asking about an
// unknown key adds no entry.
int SoundManager::SoundPlayCount(const std::string& key) const {
    auto it = m_SoundPlayCount.find(key);
    return it != m_SoundPlayCount.end() ? it->second : 0;
}

void SoundManager::PlaySFXFromList(const std::vector<engine::ClipRef>& audioList) {
    // The empty list is ruled out here because the index drawn below needs at least one element.
    if (m_PlayableSoundCount < 1 || audioList.empty()) return;
    const engine::ClipRef& clip = audioList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(audioList.size())))];
    m_PlayableSoundCount -= 1;
    // The empty key tells the timer to return only the budget unit, as no per-key count was
    // raised. An empty clip entry is released after 0 seconds.
    StartReleaseTimer(clip ? clip->Length() : 0.f, std::string());
    if (auto* source = m_EtcSFXSource.Get()) source->PlayOneShot(clip);
}

void SoundManager::PlayBGM(const std::string& key) {
    engine::ClipRef clip = m_BGMDic.Find(key);
    // Checked before the channel is touched, so an unknown key leaves the current music playing.
    if (!clip) {
        engine::Log::Error(MissingSound(key));
        return;
    }
    auto* source = m_BGMSoundSource.Get();
    if (!source) return;
    if (source->Clip() == clip) return;
    source->SetClip(clip);
    source->Play();
}

void SoundManager::StopBGM() {
    if (auto* source = m_BGMSoundSource.Get()) source->Stop();
}

// The argument is a share of the channel's ceiling: 1 gives 0.25 and 0.5 gives 0.125.
void SoundManager::ChangeBGMVolume(float volume) {
    if (auto* source = m_BGMSoundSource.Get()) source->SetVolume(volume * m_MaxBGMVolume);
}

void SoundManager::ChangeSFXVolume(float volume) {
    // Each channel gets its own factor to keep the mix balanced: at volume 1, enemy effects play
    // at 0.4 and player effects at 1. Unset channels are skipped.
    auto set = [volume](engine::Ref<engine::AudioSource>& source, float factor) {
        if (auto* s = source.Get()) s->SetVolume(volume * factor);
    };
    set(m_PlayerSoundSource, 1.f);
    set(m_PlayerImpactedSoundSource, m_MaxPlayerImpactedVolume);
    set(m_MinionImpactedSoundSource, m_MaxMinionImpactVolume);
    set(m_EnemySoundSource, m_MaxEnemySFXVolume);
    set(m_EnemyImpactedSoundSource, m_MaxEnemyImpactedVolume);
    set(m_EtcSFXSource, 1.f);
}

void SoundManager::ApplySoundSetting() {
    float bgm = engine::Settings::GetInt("BGM_ON", 1) == 1 ? 1.f : 0.f;
    float sfx = engine::Settings::GetInt("SFX_ON", 1) == 1 ? 1.f : 0.f;
    // The settings go to the manager that Instance() finds, which need not be this object.
    SoundManager* manager = Instance();
    if (!manager) return;
    manager->ChangeBGMVolume(bgm);
    manager->ChangeSFXVolume(sfx);
}

// Entries are appended to what the maps already hold, and earlier entries win. False means that
// nothing was read; a bad list or key inside a valid table is only skipped with a warning.
bool SoundManager::LoadSoundTables(const std::string& assetPath) {
    auto text = engine::Assets::LoadText(assetPath);
    if (!text) {
        engine::Log::Error("SoundManager - no sound table {0}", assetPath);
        return false;
    }
    // With exceptions turned off, broken JSON yields a discarded value, which the object test
    // below also rejects.
    nlohmann::json tables = nlohmann::json::parse(*text, nullptr, false);
    if (!tables.is_object()) {
        engine::Log::Error("SoundManager - the sound table {0} is not a JSON object", assetPath);
        return false;
    }
    std::pair<const char*, StringAudioDictionary*> maps[] = {
        {"m_PlayerSoundDic", &m_PlayerSoundDic}, {"m_EnemySoundDic", &m_EnemySoundDic},
        {"m_UISoundDic", &m_UISoundDic},         {"m_BGMDic", &m_BGMDic},
        {"m_ImpactSoundDic", &m_ImpactSoundDic},
    };
    for (auto& [name, dic] : maps) {
        auto it = tables.find(name);
        if (it == tables.end()) continue;
        if (!it->is_array()) {
            engine::Log::Warning("SoundManager - {0} of {1} is not a list of keys; skipped", name, assetPath);
            continue;
        }
        for (auto& key : *it) {
            if (key.is_string() && !key.get_ref<const std::string&>().empty())
                dic->Add(key.get<std::string>(), key.get<std::string>());
            else
                engine::Log::Warning("SoundManager - {0} of {1} holds {2}, not a key; skipped", name, assetPath,
                                     key.dump().substr(0, 40));
        }
    }
    return true;
}

SoundManager& SoundManager::CreateInScene(engine::Scene& scene, const std::string& musicKey) {
    auto& obj = scene.CreateObject("SoundManager");
    auto* sm = obj.AddComponent<SoundManager>();
    auto channel = [&](const char* name) { return obj.CreateChild(name).AddComponent<engine::AudioSource>(); };
    sm->m_BGMSoundSource = channel("BGM");
    sm->m_PlayerSoundSource = channel("PlayerSFX");
    sm->m_PlayerImpactedSoundSource = channel("PlayerImpacted");
    sm->m_MinionImpactedSoundSource = channel("MinionImpacted");
    sm->m_EnemySoundSource = channel("EnemySFX");
    sm->m_EnemyImpactedSoundSource = channel("EnemyImpacted");
    sm->m_EtcSFXSource = channel("EtcSFX");
    sm->LoadSoundTables("sounds/sound_tables");
    // Needs the tables loaded just above; with empty tables there would be nothing to prepare.
    sm->PrepareEffects();
    // Initial volumes as the switches say (the scenes apply them again at their start).
    float bgm = engine::Settings::GetInt("BGM_ON", 1) == 1 ? 1.f : 0.f;
    float sfx = engine::Settings::GetInt("SFX_ON", 1) == 1 ? 1.f : 0.f;
    sm->ChangeBGMVolume(bgm);
    sm->ChangeSFXVolume(sfx);
    engine::AudioSource* music = sm->m_BGMSoundSource.Get();
    music->SetLoop(true);
    if (!musicKey.empty()) {
        // The key is looked up as spelled, so it must match a music table entry exactly.
        music->SetClip(sm->m_BGMDic.Find(musicKey));
        music->SetPlayOnAwake(true);
    }
    return *sm;
}
