/*
 * Decides at start-up where the save comes from, and moves it to and from the cloud store as
 * hexadecimal text. The cloud path runs from LoadDBFromCloud through a wait for the store to Load,
 * which picks the local file, the cloud copy or the default data and then runs the finish
 * callback. Store listeners live from activation to deactivation and can release that wait or
 * trigger Load themselves. Integer settings take a separate path that works with or without an
 * instance or a running store.
 */
#include "playerdata/CloudDataSynchronizer.h"

#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/Hex.h"
#include "foundation/ScreenNotices.h"
#include "playerdata/SaveBlock.h"
#include "playerdata/UserInfoDatabase.h"

namespace {
engine::ICloudKeyValueStore& Store() { return engine::CloudStore::Get(); }

}  // namespace

void CloudDataSynchronizer::StartUp() { s_Instance = this; }

void CloudDataSynchronizer::OnActivated() {
    // Drops listeners left from an earlier activation, so that no store event is handled twice.
    Unsubscribe();
    // The listeners hold a Ref instead of a bare pointer, so an event that comes after the
    // component is destroyed finds it empty and does nothing.
    engine::Ref<CloudDataSynchronizer> self(this);
    m_InitialisedListener = Store().AddInitialisedListener([self](bool success) {
        if (self) self->OnKeyValueStoreInitialised(success);
    });
    m_ChangedListener = Store().AddChangedListener(
        [self](engine::CloudChangeReason reason, const std::vector<std::string>& keys) {
            if (self) self->OnKeyValueStoreChanged(reason, keys);
        });
}

void CloudDataSynchronizer::OnDeactivated() {
    Unsubscribe();
    // Lets the next activation load again.
    alreadyLoaded = false;
}

void CloudDataSynchronizer::Unsubscribe() {
    if (m_InitialisedListener) Store().RemoveListener(m_InitialisedListener);
    if (m_ChangedListener) Store().RemoveListener(m_ChangedListener);
    m_InitialisedListener = m_ChangedListener = 0;
}

void CloudDataSynchronizer::LoadDBFromLocal(std::function<void()> callback) {
    finishCallback = callback;
    // The account service is made first of all services: its creation reads "Inventory.dat".
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    if (account.HasSaveFile()) account.Load();  // a no-op once loaded
    // Calling an empty std::function throws, hence the test; a caller may pass none.
    if (callback) callback();
}

void CloudDataSynchronizer::Initialize() { Store().Initialize(); }

void CloudDataSynchronizer::OnKeyValueStoreInitialised(bool success) {
    if (success) {
        engine::Log::Info("Cloud Data Initialized");
    } else {
        // Ends the wait in LoadWhenStarted, which would otherwise go on for a store that never
        // starts.
        initFailed = true;
        ScreenNotices::CrashLog("Fail to initialize cloud data service");
    }
}

void CloudDataSynchronizer::OnKeyValueStoreChanged(engine::CloudChangeReason reason,
                                                   const std::vector<std::string>& changedKeys) {
    engine::Log::Warning("Error code - {0}", engine::CloudChangeReasonName(reason));
    // The keys only decide whether the conflict is logged. Load runs whatever changed, and it
    // still takes the local file when there is one.
    for (const std::string& key : changedKeys)
        if (key == keyForDB) engine::Log::Warning("Conflict a local DB with a cloud server DB. Use the cloud DB");
    Load();
}

void CloudDataSynchronizer::Load() {
    if (alreadyLoaded) return;
    // Set before the work, so a store event during or after the load cannot start a second one. A
    // failed load counts too: there is no retry until the component is deactivated.
    alreadyLoaded = true;
    UserInfoDatabase& account = UserInfoDatabase::Instance();
    if (account.HasSaveFile()) {
        account.Load();  // the local file wins
    } else if (CloudHasSavedDB()) {
        // The result of RestoreFromData can be ignored because it shows its own toast on refusal.
        // The toast below covers text that could not be decoded, so either failure shows just one.
        if (auto data = GetDBDataFromCloud()) RestoreFromData(*data);
        else ScreenNotices::ShowToastWithLocalizedKey("UI_MAIN_SETTING_CLOUD_FAILED", 1.f);
    } else {
        engine::Log::Info("*** No Saved DB on cloud. Use default DB ***");
    }
    // Reached from each branch, failures included, so start-up goes on with whatever data is in
    // memory.
    if (finishCallback) finishCallback();
}

// Static, with the Ref held by the routine itself, because the component may be destroyed during
// the wait. An empty Ref ends the wait, and it is tested again before Load.
engine::Routine CloudDataSynchronizer::LoadWhenStarted(engine::Ref<CloudDataSynchronizer> self) {
    engine::WaitUntil started{[self] { return !self || engine::CloudStore::Get().IsInitialized() || self->initFailed; }};
    co_await started;
    if (self) self->Load();
}

void CloudDataSynchronizer::LoadDBFromCloud(std::function<void()> callback) {
    finishCallback = callback;
    // This does not start the store: without a call to Initialize, here or elsewhere, the wait
    // does not end while the component lives.
    StartRoutine(LoadWhenStarted(engine::Ref<CloudDataSynchronizer>(this)));
}

bool CloudDataSynchronizer::CloudHasSavedDB() { return Store().GetBool(keyForDBExist); }

std::optional<std::vector<uint8_t>> CloudDataSynchronizer::GetDBDataFromCloud() {
    return StringToByteArray(Store().GetString(keyForDB));
}

bool CloudDataSynchronizer::RestoreFromData(const std::vector<uint8_t>& data) {
    std::string why;
    if (!SaveBlock::Restore(data, &why)) {
        engine::Log::Error("CloudDataSynchronizer - the cloud copy was refused: {0}", why);
        ScreenNotices::ShowToastWithLocalizedKey("UI_MAIN_SETTING_CLOUD_FAILED", 1.f);
        return false;
    }
    return true;
}

void CloudDataSynchronizer::Save() { SaveToCloud(EncodeDBDataToByteString()); }

void CloudDataSynchronizer::SaveIfValid() {
    if (CloudDataSynchronizer* sync = Instance()) {
        sync->Save();
        return;
    }
    engine::Log::Warning("CloudDataSynchronizer is NULL! Fail to save data to cloud");
}

std::string CloudDataSynchronizer::EncodeDBDataToByteString() { return ByteArrayToString(SaveBlock::Encode()); }

// The flag is written after the text, so it does not announce a copy before there is one.
void CloudDataSynchronizer::SaveToCloud(const std::string& bytedStr) {
    Store().SetString(keyForDB, bytedStr);
    Store().SetBool(keyForDBExist, true);
}

// This takes the terms-of-service flag and the mirrored settings along with the save.
void CloudDataSynchronizer::Remove() { Store().RemoveAll(); }

bool CloudDataSynchronizer::GetPolicyAcception() { return Store().GetBool(keyForTOS); }
void CloudDataSynchronizer::SetPolicyAcception(bool value) { Store().SetBool(keyForTOS, value); }

void CloudDataSynchronizer::SetInt(const std::string& key, int value) {
    // The local setting below is written in either case, so the value is kept even when the store
    // is not running.
    if (Store().IsInitialized()) Store().SetLong(key, value);
    engine::Settings::SetInt(key, value);
}

void CloudDataSynchronizer::SetIntIfValid(const std::string& key, int value) {
    if (CloudDataSynchronizer* sync = Instance()) sync->SetInt(key, value);
    else engine::Settings::SetInt(key, value);
}

int CloudDataSynchronizer::GetInt(const std::string& key, int defaultValue) {
    if (Store().IsInitialized() && Store().HasKey(key)) {
        // Only the low 32 bits survive: a stored 5000000000 comes back as 705032704. Values
        // written by SetInt always fit.
        int value = static_cast<int32_t>(Store().GetLong(key));
        // Keeps the local copy in step, so a later read without the store returns the same number.
        engine::Settings::SetInt(key, value);
        return value;
    }
    return engine::Settings::GetInt(key, defaultValue);
}

int CloudDataSynchronizer::GetIntIfValid(const std::string& key, int defaultValue) {
    // Without an instance only the local setting is read, even if the store is running.
    if (CloudDataSynchronizer* sync = Instance()) return sync->GetInt(key, defaultValue);
    return engine::Settings::GetInt(key, defaultValue);
}

std::string CloudDataSynchronizer::ByteArrayToString(const std::vector<uint8_t>& bytes) {
    // The store takes strings, so the binary block travels as two characters per byte: 1000 bytes
    // become 2000 characters.
    return engine::Hex::Encode(bytes);
}

std::optional<std::vector<uint8_t>> CloudDataSynchronizer::StringToByteArray(const std::string& hex) {
    std::string why;
    auto bytes = engine::Hex::Decode(hex, &why);
    if (!bytes) engine::Log::Error("Cloud copy is not hexadecimal text ({0})", why);
    return bytes;
}
