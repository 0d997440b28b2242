/*
 * Runs the player's manual backup and restore. Save and Load ask for confirmation, then start the
 * store if needed and launch a routine that waits until the store has reported success or failure.
 * Saving encodes the database and writes it with the pack counters; loading decodes the copy,
 * restores it and changes the scene. The store's outcome is kept both in members, which the
 * routines read, and in StaticParams, from which a later component takes it over at StartUp.
 */
#include "playerdata/CloudServiceManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/Hex.h"
#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/ScreenNotices.h"
#include "foundation/StaticParams.h"
#include "playerdata/SaveBlock.h"

namespace {
engine::ICloudKeyValueStore& Store() { return engine::CloudStore::Get(); }

void Toast(const char* key) { ScreenNotices::ShowToastWithLocalizedKey(key, 1.f); }
}  // namespace

void CloudServiceManager::StartUp() {
    // Takes over an outcome recorded by an earlier component, so a routine here need not wait for
    // a report that has already been given. Both are false when nothing is recorded.
    m_LoginSuccess = StaticParams::GetValue("CLOUD_LOGIN_SUCCESS", false).AsBool();
    m_InitializedFinish = StaticParams::GetValue("CLOUD_INITIALIZED_FINISH", false).AsBool();
    // Initialize writes this setting, so once the player has used the cloud, the store is started
    // here without being asked.
    if (engine::Settings::GetInt("CLOUD_LOGIN", 0) == 1) Initialize();
}

void CloudServiceManager::OnActivated() {
    Unsubscribe();
    // As a Ref, this turns empty when the component is destroyed, and late store events are then
    // ignored.
    engine::Ref<CloudServiceManager> self(this);
    m_InitialisedListener = Store().AddInitialisedListener([self](bool success) {
        if (self) self->OnKeyValueStoreInitialised(success);
    });
    m_ChangedListener = Store().AddChangedListener(
        [self](engine::CloudChangeReason reason, const std::vector<std::string>& keys) {
            if (self) self->OnKeyValueStoreChanged(reason, keys);
        });
}

void CloudServiceManager::OnDeactivated() { Unsubscribe(); }

void CloudServiceManager::Unsubscribe() {
    if (m_InitialisedListener) Store().RemoveListener(m_InitialisedListener);
    if (m_ChangedListener) Store().RemoveListener(m_ChangedListener);
    m_InitialisedListener = m_ChangedListener = 0;
}

void CloudServiceManager::Initialize() {
    if (m_IsInitialized) return;
    // Set first, so a call made from a listener while the store starts returns at once.
    m_IsInitialized = true;
    Store().Initialize();
    // Remembered before the outcome is known: after a failed start the next StartUp tries again.
    engine::Settings::SetInt("CLOUD_LOGIN", 1);
    engine::Log::Info("Initialize Cloud Service");
    EventManager::Instance().Broadcast("CLOUD_SERVICE_INITIALIZE");
}

void CloudServiceManager::OnKeyValueStoreInitialised(bool success) {
    if (success) engine::Log::Info("Cloud Data Initialized");
    else ScreenNotices::CrashLog("Fail to initialize cloud data service");
    StaticParams::SetValue("CLOUD_LOGIN_SUCCESS", success);
    StaticParams::SetValue("CLOUD_INITIALIZED_FINISH", true);
    // Failure counts as finished too. Otherwise a waiting save or load would keep its busy
    // indicator up instead of ending with the failure toast.
    m_InitializedFinish = true;
    m_LoginSuccess = success;
}

// Only logs. A change in the store does not touch the database here; cloud data comes in solely
// through LoadRoutine, after the player confirms.
void CloudServiceManager::OnKeyValueStoreChanged(engine::CloudChangeReason reason,
                                                 const std::vector<std::string>& changedKeys) {
    engine::Log::Warning("Error code - {0}", engine::CloudChangeReasonName(reason));
    for (const std::string& key : changedKeys)
        if (key == keyForDB) engine::Log::Warning("Conflict a local DB with a cloud server DB. Use the cloud DB");
}

void CloudServiceManager::Save() {
    // The dialog can outlast this component, so its callback holds a Ref and checks it before
    // starting.
    engine::Ref<CloudServiceManager> self(this);
    ScreenNotices::ShowConfirm(LocalizationManager::Instance().LocalizedText("UI_MAIN_SETTING_CLOUD_SAVE_CONFIRM"),
                               [self] {
                                   if (self) self->StartSave();
                               });
}

void CloudServiceManager::Load() {
    engine::Ref<CloudServiceManager> self(this);
    ScreenNotices::ShowConfirm(LocalizationManager::Instance().LocalizedText("UI_MAIN_SETTING_CLOUD_LOAD_CONFIRM"),
                               [self] {
                                   if (self) self->StartLoad();
                               });
}

void CloudServiceManager::StartSave() {
    engine::Log::Info("Save DB to cloud");
    // Must come before the routine, which waits for the outcome of this start. It does nothing if
    // this component has already asked.
    Initialize();
    StartRoutine(SaveRoutine(engine::Ref<CloudServiceManager>(this)));
}

void CloudServiceManager::StartLoad() {
    engine::Log::Info("Load DB from cloud");
    Initialize();
    StartRoutine(LoadRoutine(engine::Ref<CloudServiceManager>(this)));
}

engine::Routine CloudServiceManager::SaveRoutine(engine::Ref<CloudServiceManager> self) {
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    // Also ends when the component is destroyed, hence the test of self right after the wait.
    engine::WaitUntil finished{[self] { return !self || self->m_InitializedFinish; }};
    co_await finished;
    if (!self) co_return;
    if (self->m_LoginSuccess) {
        // Encoded only after the wait, so the backup holds the data as it is now, not as it was
        // when the player confirmed.
        self->SaveToCloud(self->EncodeDBDataToByteString());
        Toast("UI_MAIN_SETTING_CLOUD_SAVE_SUCCESS");
    } else {
        Toast("UI_MAIN_SETTING_CLOUD_FAILED");
    }
    EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
}

engine::Routine CloudServiceManager::LoadRoutine(engine::Ref<CloudServiceManager> self) {
    EventManager::Instance().Broadcast("INDICATOR_VIEW_SHOW");
    engine::WaitUntil finished{[self] { return !self || self->m_InitializedFinish; }};
    co_await finished;
    if (!self) co_return;
    // A failed store start ends here, before the fixed delay, so the player sees the failure
    // without waiting for it.
    if (!self->m_LoginSuccess) {
        Toast("UI_MAIN_SETTING_CLOUD_FAILED");
        EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
        co_return;
    }
    co_await engine::WaitSeconds{kLoadIndicatorSeconds};
    // Sent before self is tested, so the indicator comes down even if the component was destroyed
    // during the delay.
    EventManager::Instance().Broadcast("INDICATOR_VIEW_HIDE");
    if (!self) co_return;
    // The store is read only now, so a copy that reached it during the delay is the one used. An
    // empty cloud gets its own toast, apart from a damaged copy.
    if (!self->CloudHasSavedDB()) {
        Toast("UI_MAIN_SETTING_CLOUD_LOAD_EMPTY");
        co_return;
    }
    auto data = self->GetDBDataFromCloud();
    // The order matters: an empty optional must not be dereferenced. Undecodable text and a
    // refused block end in the same toast, which is shown here because RestoreFromData only logs.
    if (!data || !self->RestoreFromData(*data)) {
        Toast("UI_MAIN_SETTING_CLOUD_FAILED");
        co_return;
    }
    // The scene change takes effect at the end of this frame, so the toast is still asked for.
    Toast("UI_MAIN_SETTING_CLOUD_LOAD_SUCCESS");
}

void CloudServiceManager::SaveToCloud(const std::string& bytedStr) {
    Store().SetString(keyForDB, bytedStr);
    // Written after the text, so the flag that CloudHasSavedDB reads does not get ahead of the
    // data.
    Store().SetBool(keyForDBExist, true);
    // These keys match the FlagKey of the beginner, remove-ads and first weapon packs, so the
    // backup also carries which offers were bought. A counter with no local value is written as 0.
    for (const char* key : kPackCounters) Store().SetLong(key, engine::Settings::GetInt(key, 0));
}

bool CloudServiceManager::RestoreFromData(const std::vector<uint8_t>& data) {
    std::string why;
    // Comes before the counters and the scene change, so a refused block returns with both
    // untouched.
    if (!SaveBlock::Restore(data, &why)) {
        engine::Log::Error("CloudServiceManager - the cloud copy was refused: {0}", why);
        return false;
    }
    // A counter the copy lacks keeps its local value: a purchase is never undone by a restore.
    for (const char* key : kPackCounters)
        if (Store().HasKey(key)) engine::Settings::SetInt(key, static_cast<int32_t>(Store().GetLong(key)));
    // Requested last, when the database and counters are both in place, so the restarted game
    // begins with the restored values.
    engine::Engine::Get().Scenes().LoadScene("0.Splash");
    return true;
}

bool CloudServiceManager::CloudHasSavedDB() { return Store().GetBool(keyForDBExist); }

std::optional<std::vector<uint8_t>> CloudServiceManager::GetDBDataFromCloud() {
    return StringToByteArray(Store().GetString(keyForDB));
}

std::string CloudServiceManager::EncodeDBDataToByteString() { return ByteArrayToString(SaveBlock::Encode()); }

std::string CloudServiceManager::ByteArrayToString(const std::vector<uint8_t>& bytes) {
    return engine::Hex::Encode(bytes);
}

// Bad text gives an empty optional and a logged reason; LoadRoutine turns that into the failure
// toast.
std::optional<std::vector<uint8_t>> CloudServiceManager::StringToByteArray(const std::string& hex) {
    std::string why;
    auto bytes = engine::Hex::Decode(hex, &why);
    if (!bytes) engine::Log::Error("Cloud copy is not hexadecimal text ({0})", why);
    return bytes;
}
