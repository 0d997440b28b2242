#pragma once
// Music and sound effects by key on seven fixed channels. Overlapping effects are kept down by a
// budget of 20 limited sounds over all channels and by per-key limits; a unit of budget comes
// back when its clip has had time to finish (in game time, so a pause holds it).
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "foundation/SerializableMaps.h"

class SoundManager : public engine::ComponentT<SoundManager> {
public:
    template <class V>
    void Fields(V& v) {
        v("m_BGMSoundSource", m_BGMSoundSource);
        v("m_PlayerSoundSource", m_PlayerSoundSource);
        v("m_PlayerImpactedSoundSource", m_PlayerImpactedSoundSource);
        v("m_MinionImpactedSoundSource", m_MinionImpactedSoundSource);
        v("m_EnemySoundSource", m_EnemySoundSource);
        v("m_EnemyImpactedSoundSource", m_EnemyImpactedSoundSource);
        v("m_EtcSFXSource", m_EtcSFXSource);
        Dictionary(v, "m_PlayerSoundDic", m_PlayerSoundDic);
        Dictionary(v, "m_EnemySoundDic", m_EnemySoundDic);
        Dictionary(v, "m_UISoundDic", m_UISoundDic);
        Dictionary(v, "m_BGMDic", m_BGMDic);
        Dictionary(v, "m_ImpactSoundDic", m_ImpactSoundDic);
    }

    // The manager of the current scene; none (and an error line) when the scene has none.
    static SoundManager* Instance();

    void PlayPlayerEffect(const std::string& key, int maxPlayCount = -1, bool alwaysPlayable = false);
    void PlayEnemyEffect(const std::string& key, int maxPlayCount = -1);
    void PlayUIEffect(const std::string& key, int maxPlayCount = -1);
    // The third argument of the three impact operations has no effect: impacts are always limited.
    void PlayImpact(const std::string& key, int maxPlayCount = -1, bool alwaysPlayable = false);
    void PlayMinionImpact(const std::string& key, int maxPlayCount = -1, bool alwaysPlayable = false);
    void PlayEnemyImpact(const std::string& key, int maxPlayCount = -1, bool alwaysPlayable = false);
    // A given clip once on the hits-on-enemies channel, outside budget and limits.
    void PlayEnemyImpact(const engine::ClipRef& clip);
    // One clip of the list at random on the interface channel, when the budget allows.
    void PlaySFXFromList(const std::vector<engine::ClipRef>& audioList);

    // `key` exactly as passed. The music that already plays on the channel is not restarted.
    void PlayBGM(const std::string& key);
    void StopBGM();

    bool IsPlayableAll() const { return m_PlayableSoundCount > 0; }
    bool IsPlayableEach(const std::string& key, int maxPlayCount);

    void ChangeBGMVolume(float volume);
    void ChangeSFXVolume(float volume);
    // "BGM_ON" and "SFX_ON" (default 1) to the volumes of the scene's manager.
    void ApplySoundSetting();

    // The common effect player behind the six effect operations.
    void PlayEffectSound(engine::AudioSource* audioSource, const StringAudioDictionary& soundDic, std::string key,
                         int maxPlayCount, bool alwaysPlayable);

    // Fills the five clip maps from a table asset ({"m_UISoundDic": ["ui_click", ...], ...}: each
    // key plays the clip of the same name). The scenes call it with "sounds/sound_tables".
    bool LoadSoundTables(const std::string& assetPath);
    // Reads the clips of every effect key and gives each key its play counter, so the first
    // hit of a fight plays without a file read or a new table entry (music is left to its scene).
    void PrepareEffects();

    // The scene object as the lobby and battle scenes place it: the manager with its seven
    // channels (music looping, starting `musicKey` on awake when given) and the game's sound
    // tables; the effect volumes follow the stored switches.
    static SoundManager& CreateInScene(engine::Scene& scene, const std::string& musicKey = "");

    int PlayableSoundCount() const { return m_PlayableSoundCount; }
    int SoundPlayCount(const std::string& key) const;

    static constexpr int kSoundBudget = 20;
    static constexpr float m_MaxBGMVolume = 0.25f;
    static constexpr float m_MaxPlayerImpactedVolume = 0.3f;
    static constexpr float m_MaxMinionImpactVolume = 0.65f;
    static constexpr float m_MaxEnemySFXVolume = 0.4f;
    static constexpr float m_MaxEnemyImpactedVolume = 0.8f;

    engine::Ref<engine::AudioSource> m_BGMSoundSource;
    engine::Ref<engine::AudioSource> m_PlayerSoundSource;
    engine::Ref<engine::AudioSource> m_PlayerImpactedSoundSource;
    engine::Ref<engine::AudioSource> m_MinionImpactedSoundSource;
    engine::Ref<engine::AudioSource> m_EnemySoundSource;
    engine::Ref<engine::AudioSource> m_EnemyImpactedSoundSource;
    engine::Ref<engine::AudioSource> m_EtcSFXSource;

    StringAudioDictionary m_PlayerSoundDic;
    StringAudioDictionary m_EnemySoundDic;
    StringAudioDictionary m_UISoundDic;
    StringAudioDictionary m_BGMDic;
    StringAudioDictionary m_ImpactSoundDic;

private:
    template <class V>
    static void Dictionary(V& v, const std::string& name, StringAudioDictionary& dic) {
        std::string keys = name + ".keys", values = name + ".values";
        v(keys.c_str(), dic.keys);
        v(values.c_str(), dic.values);
    }
    // Gives the unit of budget (and the key's count, when `key` is not empty) back after `seconds`.
    void StartReleaseTimer(float seconds, const std::string& key);

    int m_PlayableSoundCount = kSoundBudget;
    std::map<std::string, int> m_SoundPlayCount;
    static inline engine::Ref<SoundManager> _instance;
};
