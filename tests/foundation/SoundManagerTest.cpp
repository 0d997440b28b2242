/*
 * Runs a SoundManager over the null audio backend, which counts plays by clip name, so limits,
 * budget and volumes can be checked without hearing anything. The fixture adds the AudioSystem
 * first, then builds the manager with seven channels and short silent clips. A typical test asks
 * for sounds, moves time on with StepSeconds and compares the backend's play count with the
 * manager's remaining budget, which is 20 when nothing limited is sounding. The plain tests at the
 * end build their own engine, because they need a scene without a manager, the shipped sound
 * tables, or a manager made by CreateInScene.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Files.h"
#include "engine/platform/Settings.h"
#include "engine/platform/TextFormat.h"
#include "foundation/ButtonSound.h"
#include "foundation/SoundManager.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A scene's sound manager: seven channels under it and small clip maps of known lengths.
SoundManager* BuildSoundManager(engine::Scene& scene) {
    auto& obj = scene.CreateObject("SoundManager");
    auto* sm = obj.AddComponent<SoundManager>();
    // Each channel sits on a child object of its own, so a test can destroy one channel and leave
    // the others and the manager in place.
    auto channel = [&](const char* name) { return obj.CreateChild(name).AddComponent<AudioSource>(); };
    sm->m_BGMSoundSource = channel("BGM");
    sm->m_BGMSoundSource->SetLoop(true);
    sm->m_PlayerSoundSource = channel("Player");
    sm->m_PlayerImpactedSoundSource = channel("PlayerImpacted");
    sm->m_MinionImpactedSoundSource = channel("MinionImpacted");
    sm->m_EnemySoundSource = channel("Enemy");
    sm->m_EnemyImpactedSoundSource = channel("EnemyImpacted");
    sm->m_EtcSFXSource = channel("Etc");
    // The lengths matter: a limited play holds its budget for as long as its clip lasts, so the
    // timing tests step just short of and just past these values.
    sm->m_EnemySoundDic.Add("bat_squeak", AudioClip::Silent("bat_squeak", 1.0f));
    sm->m_EnemySoundDic.Add("wolf_bark", AudioClip::Silent("wolf_bark", 2.0f));
    sm->m_PlayerSoundDic.Add("card_use", AudioClip::Silent("card_use", 0.5f));
    sm->m_UISoundDic.Add("ui_click", AudioClip::Silent("ui_click", 0.1f));
    sm->m_ImpactSoundDic.Add("hit3", AudioClip::Silent("hit3", 0.3f));
    sm->m_BGMDic.Add("bgm_main", AudioClip::Silent("bgm_main", 8.f));
    // The capitals are deliberate: this key shows that music lookup respects case.
    sm->m_BGMDic.Add("Last_Boss", AudioClip::Silent("Last_Boss", 8.f));
    return sm;
}

class SoundManagerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cast is unchecked, so it holds only while the AudioSystem runs on the null backend.
        // The system is added before the manager is built and used.
        backend = static_cast<NullAudioBackend*>(&engine->AddSystem<AudioSystem>().Backend());
        sm = BuildSoundManager(Scene());
    }
    int Plays(const std::string& clip) const { return backend->PlayCount(clip); }
    NullAudioBackend* backend = nullptr;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerTest, PerKeyLimitHoldsUntilTheClipHasHadTimeToEnd) {
    // Four requests in one frame against a limit of 3: three play and take one unit each, 20 - 3 =
    // 17, and the fourth is refused without touching the budget or the key's count.
    for (int i = 0; i < 4; ++i) sm->PlayEnemyEffect("bat_squeak", 3);
    EXPECT_EQ(Plays("bat_squeak"), 3);
    EXPECT_EQ(sm->PlayableSoundCount(), 17);
    EXPECT_EQ(sm->SoundPlayCount("bat_squeak"), 3);
    StepSeconds(0.9f);
    sm->PlayEnemyEffect("bat_squeak", 3);
    EXPECT_EQ(Plays("bat_squeak"), 3) << "still within the clip's length";
    // 0.9 + 0.2 = 1.1 s is past the clip's 1 s, so all three units come back, 17 + 3 = 20, and the
    // key may play again.
    StepSeconds(0.2f);
    EXPECT_EQ(sm->PlayableSoundCount(), 20);
    sm->PlayEnemyEffect("bat_squeak", 3);
    EXPECT_EQ(Plays("bat_squeak"), 4);
}

TEST_F(SoundManagerTest, TheBudgetOfTwentyDropsLimitedSoundsButNotInterfaceSounds) {
    // A limit of -1 means no limit for the key, so just the shared budget stops the last 5 of the
    // 25 requests.
    for (int i = 0; i < 25; ++i) sm->PlayEnemyEffect("wolf_bark", -1);
    EXPECT_EQ(Plays("wolf_bark"), 20);
    EXPECT_FALSE(sm->IsPlayableAll());
    // Another key on another channel is refused too, because one budget serves them all.
    sm->PlayImpact("hit3", -1);
    EXPECT_EQ(Plays("hit3"), 0);
    sm->PlayUIEffect("ui_click", -1);
    sm->PlayPlayerEffect("card_use", 1, true);
    sm->PlayPlayerEffect("card_use", 1, true);
    EXPECT_EQ(Plays("ui_click"), 1);
    EXPECT_EQ(Plays("card_use"), 2) << "always-playable sounds ignore the budget and the key's limit";
    EXPECT_EQ(sm->PlayableSoundCount(), 0) << "and take no budget";
}

TEST_F(SoundManagerTest, LimitZeroNeverPlaysLimitedAndAlwaysPlayableIgnoresIt) {
    sm->PlayEnemyEffect("bat_squeak", 0);
    sm->PlayPlayerEffect("card_use", 0, false);
    EXPECT_EQ(Plays("bat_squeak"), 0);
    EXPECT_EQ(Plays("card_use"), 0);
    // The third argument passes over both checks, so the sound plays at limit 0 and the budget
    // still reads 20 afterwards.
    sm->PlayPlayerEffect("card_use", 0, true);
    EXPECT_EQ(Plays("card_use"), 1);
    EXPECT_EQ(sm->PlayableSoundCount(), 20);
}

TEST_F(SoundManagerTest, EffectKeysAreLowerCasedMusicKeysAreNot) {
    // The key is lower-cased before the lookup, and the play is counted under the lower-cased
    // form, so both spellings share one limit.
    sm->PlayEnemyEffect("BAT_Squeak", 3);
    EXPECT_EQ(Plays("bat_squeak"), 1);
    EXPECT_EQ(sm->SoundPlayCount("bat_squeak"), 1);

    sm->PlayBGM("last_boss");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "키 last_boss에 해당하는 효과음 없음"));
    sm->PlayBGM("Last_Boss");
    EXPECT_EQ(Plays("Last_Boss"), 1);
}

TEST_F(SoundManagerTest, AMissingEffectWarnsAndTakesNoBudget) {
    // The warning names the key as it was looked up, in lower case, not as the caller wrote it.
    sm->PlayEnemyEffect("Nothing_Here", 2);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "키 nothing_here에 해당하는 효과음 없음"));
    EXPECT_EQ(sm->PlayableSoundCount(), 20);
    sm->PlayEnemyEffect("card_use", -1);  // a key of another channel's map
    EXPECT_EQ(Plays("card_use"), 0);
}

TEST_F(SoundManagerTest, TheSameMusicContinuesAnotherReplacesIt) {
    sm->PlayBGM("bgm_main");
    StepSeconds(1.f);
    // Asking for the music already playing must not restart it, so the play count stays at 1 a
    // second into the clip.
    sm->PlayBGM("bgm_main");
    EXPECT_EQ(Plays("bgm_main"), 1);
    EXPECT_TRUE(sm->m_BGMSoundSource->IsPlaying());
    sm->PlayBGM("Last_Boss");
    EXPECT_EQ(sm->m_BGMSoundSource->Clip()->Name(), "Last_Boss");
    sm->StopBGM();
    EXPECT_FALSE(sm->m_BGMSoundSource->IsPlaying());
}

TEST_F(SoundManagerTest, StoredSwitchesGiveTheChannelVolumes) {
    // With nothing stored both switches count as on, and each channel gets its own level, from
    // 0.25 for music up to 1 for the player.
    sm->ApplySoundSetting();
    EXPECT_FLOAT_EQ(sm->m_BGMSoundSource->Volume(), 0.25f) << "never stored: music on";
    EXPECT_FLOAT_EQ(sm->m_EnemySoundSource->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(sm->m_EnemyImpactedSoundSource->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(sm->m_MinionImpactedSoundSource->Volume(), 0.65f);
    EXPECT_FLOAT_EQ(sm->m_PlayerImpactedSoundSource->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sm->m_PlayerSoundSource->Volume(), 1.f);
    EXPECT_FLOAT_EQ(sm->m_EtcSFXSource->Volume(), 1.f);

    Settings::SetInt("BGM_ON", 0);
    Settings::SetInt("SFX_ON", 2);  // anything but 1 is off
    sm->ApplySoundSetting();
    EXPECT_FLOAT_EQ(sm->m_BGMSoundSource->Volume(), 0.f);
    EXPECT_FLOAT_EQ(sm->m_EnemySoundSource->Volume(), 0.f);

    // A missing channel is skipped.
    engine::Destroy(&sm->m_EnemySoundSource->Owner());
    // The step carries out the destruction, so the volume change below meets a channel that is
    // gone.
    Step();
    // The stored switch still says off here; the direct call raises the remaining channels all the
    // same.
    sm->ChangeSFXVolume(1);
    EXPECT_FLOAT_EQ(sm->m_PlayerSoundSource->Volume(), 1.f);
}

TEST_F(SoundManagerTest, TimeScaleZeroHoldsTheBudget) {
    sm->PlayEnemyEffect("bat_squeak", 3);
    Time::SetTimeScale(0);
    // Three seconds of frames would outlast the 1 s clip, but with time scale 0 game time stands
    // still and the unit stays taken.
    StepSeconds(3.f);
    EXPECT_EQ(sm->PlayableSoundCount(), 19);
    Time::SetTimeScale(1);
    StepSeconds(1.1f);
    EXPECT_EQ(sm->PlayableSoundCount(), 20);
}

TEST_F(SoundManagerTest, RandomListTakesBudgetWithoutAKeyCount) {
    std::vector<ClipRef> list = {AudioClip::Silent("a", 0.5f), AudioClip::Silent("b", 0.5f)};
    sm->PlaySFXFromList(list);
    EXPECT_EQ(sm->PlayableSoundCount(), 19);
    // Which clip is drawn is random, so the test checks the sum of both counts.
    EXPECT_EQ(Plays("a") + Plays("b"), 1);
    // An empty list plays nothing and must not take a unit, or that unit would have no clip to
    // wait for.
    sm->PlaySFXFromList({});
    EXPECT_EQ(sm->PlayableSoundCount(), 19);
    StepSeconds(0.6f);
    EXPECT_EQ(sm->PlayableSoundCount(), 20);
}

TEST_F(SoundManagerTest, TimersDieWithTheirManagerAndANewSceneStartsAfresh) {
    // Five units are out when the scene changes; if the old timers or counts reached the new
    // manager, its budget would not read a plain 20.
    for (int i = 0; i < 5; ++i) sm->PlayEnemyEffect("wolf_bark", -1);
    engine->Scenes().Register("next", [](engine::Scene& s) { BuildSoundManager(s); });
    engine->Scenes().LoadScene("next");
    StepSeconds(3.f);  // the old timers fall due after their manager is gone
    SoundManager* fresh = SoundManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, sm);
    EXPECT_EQ(fresh->PlayableSoundCount(), 20);
    EXPECT_EQ(fresh->SoundPlayCount("wolf_bark"), 0);
}

TEST_F(SoundManagerTest, ButtonClickPlaysTheInterfaceClick) {
    auto* button = Scene().CreateObject("Button").AddComponent<ButtonSound>();
    button->PlayClick();
    EXPECT_EQ(Plays("ui_click"), 1);
}

TEST_F(SoundManagerTest, TheSoundOnAButtonPlaysOnEveryClickAndSurvivesARebind) {
    // Both orders of adding the components are tried, since the sound has to find its button
    // whichever of them comes first.
    for (bool soundFirst : {false, true}) {
        SceneObject& o = Scene().CreateObject("Button");
        o.SetActive(false);  // values first, as a scene sets them
        Button* button = nullptr;
        if (soundFirst) o.AddComponent<ButtonSound>();
        button = o.AddComponent<Button>();
        if (!soundFirst) o.AddComponent<ButtonSound>();
        o.SetActive(true);
        Step();
        // Plays add up over both passes of the loop, so each pass measures from its own starting
        // count.
        int before = Plays("ui_click");
        int actions = 0;
        button->onClick.AddListener([&] { ++actions; });
        button->Press();
        EXPECT_EQ(Plays("ui_click"), before + 1) << soundFirst;
        // The sound is not among the listeners this clears: the action stops at 1 while the click
        // count goes on to before + 2.
        button->onClick.RemoveAllListeners();  // a dialog rebinding its OK keeps the sound
        button->Press();
        EXPECT_EQ(Plays("ui_click"), before + 2) << soundFirst;
        EXPECT_EQ(actions, 1);

        o.RemoveComponent(o.GetComponent<ButtonSound>());
        Step();
        button->Press();
        EXPECT_EQ(Plays("ui_click"), before + 2) << "a removed sound leaves the button";
        EXPECT_EQ(button->onClick.Count(), 0u);
    }
}

TEST(SoundManagerNoSceneManagerTest, InstanceLogsAndSoundRequestsPlayNothing) {
    testing_support::TempDir dir;
    engine::LogCapture log;
    engine::Engine e;
    e.Scenes().CreateEmptyScene("empty");
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "씬에 SoundManager가 추가된 오브젝트가 없음"));
    // There is no manager to ask, so this passes simply by not crashing.
    e.ActiveScene().CreateObject("B").AddComponent<ButtonSound>()->PlayClick();
}

TEST(SoundTablesTest, EveryKeyOfTheScenesSoundTablesHasItsClip) {
    auto text = Assets::LoadText("sounds/sound_tables.json");
    ASSERT_TRUE(text);
    auto tables = nlohmann::json::parse(*text);
    int keys = 0;
    for (auto& [name, list] : tables.items()) {
        for (auto& key : list) {
            std::string k = key.get<std::string>();
            EXPECT_TRUE(AudioClips::Exists(k)) << name << ": " << k;
            if (name != "m_BGMDic") { EXPECT_EQ(k, engine::ToLowerAscii(k)) << "effect keys are looked up lower-cased"; }
            ++keys;
        }
    }
    // Guards against a table that is empty or cut short, for which the loops above would pass
    // without checking much.
    EXPECT_GT(keys, 40);

    testing_support::TempDir dir;
    engine::Engine e;
    e.AddSystem<AudioSystem>();
    auto* sm = BuildSoundManager(e.Scenes().CreateEmptyScene("s"));
    // Loads on top of the entries the helper has already put in. Music keys keep their case, so
    // last_boss goes in beside Last_Boss.
    ASSERT_TRUE(sm->LoadSoundTables("sounds/sound_tables"));
    EXPECT_TRUE(sm->m_UISoundDic.Find("coin_collect"));
    EXPECT_TRUE(sm->m_EnemySoundDic.Find("bat_squeak")) << "the first entry of a key wins";
    EXPECT_TRUE(sm->m_BGMDic.Find("last_boss"));
}

TEST(SoundManagerSceneTest, TheScenesManagerPlaysItsMusicOnAwakeWithTheGamesTables) {
    testing_support::TempDir dir;
    // The directories are redirected before the settings are reloaded, and both come before the
    // engine. Otherwise switches stored on this machine could change the volume expected below.
    engine::Files::OverrideDirs(dir.Path(), dir.File("config"));
    engine::Settings::Reload();
    engine::Engine e;
    auto* backend = static_cast<NullAudioBackend*>(&e.AddSystem<AudioSystem>().Backend());
    e.Scenes().Register("1.Main", [](engine::Scene& s) { SoundManager::CreateInScene(s, "bgm_main"); });
    e.Scenes().LoadScene("1.Main");
    e.Step(1.f / 60);
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(sm->m_BGMSoundSource->IsPlaying());
    EXPECT_FLOAT_EQ(sm->m_BGMSoundSource->Volume(), 0.25f);
    sm->PlayUIEffect("coin_collect");
    sm->PlayEnemyEffect("bat_squeak", 3);
    EXPECT_EQ(backend->PlayCount("coin_collect"), 1);
    EXPECT_EQ(backend->PlayCount("bat_squeak"), 1);
    EXPECT_EQ(backend->PlayCount("bgm_main"), 1);
}

}  // namespace
