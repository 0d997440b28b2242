#pragma once
// The start-up scene's link between the save and the cloud key-value store. It performs the
// start-up load of the save (`LoadDBFromLocal`), keeps the terms-of-service flag in the store,
// mirrors integer settings into the store, and can copy the save to and from the store.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/CloudKeyValueStore.h"

class CloudDataSynchronizer : public engine::ComponentT<CloudDataSynchronizer> {
public:
    // The synchronizer of the current start-up scene; none once it is destroyed.
    static CloudDataSynchronizer* Instance() { return s_Instance.Get(); }

    void StartUp() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // The start-up load: makes the account service (whose creation reads "Inventory.dat"
    // when it exists), then runs `callback` at once. The store is not touched.
    void LoadDBFromLocal(std::function<void()> callback);

    // Asks the store to start.
    void Initialize();
    void OnKeyValueStoreInitialised(bool success);
    void OnKeyValueStoreChanged(engine::CloudChangeReason reason, const std::vector<std::string>& changedKeys);

    // Once per activation: the local file wins; else the cloud copy when there is one; then
    // the finish callback.
    void Load();
    // Waits until the store has started (or failed to), then `Load`.
    void LoadDBFromCloud(std::function<void()> callback);

    bool CloudHasSavedDB();
    // The decoded "SAVE_DB"; none (and a logged reason) when it is not hexadecimal text.
    std::optional<std::vector<uint8_t>> GetDBDataFromCloud();
    // Puts the block into the database in memory after checking all of it; a bad block is
    // refused whole (the failure toast, nothing changes). The file is not written.
    bool RestoreFromData(const std::vector<uint8_t>& data);

    void Save();
    // `Save` through the instance; without one a warning and nothing else.
    static void SaveIfValid();
    std::string EncodeDBDataToByteString();
    void SaveToCloud(const std::string& bytedStr);
    // Removes every key of the store.
    void Remove();

    bool GetPolicyAcception();
    void SetPolicyAcception(bool value);

    // The stored setting `key`, mirrored into the store as a 64-bit integer while it runs.
    void SetInt(const std::string& key, int value);
    static void SetIntIfValid(const std::string& key, int value);
    // While the store runs and holds `key`: its value cut to 32 bits, copied into the stored
    // setting. Otherwise the stored setting (or `defaultValue`), which is never overwritten
    // with a value the store does not have.
    int GetInt(const std::string& key, int defaultValue);
    static int GetIntIfValid(const std::string& key, int defaultValue);

    static std::string ByteArrayToString(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> StringToByteArray(const std::string& hex);

    std::function<void()> finishCallback;
    bool initFailed = false;
    bool alreadyLoaded = false;

    static constexpr const char* keyForDB = "SAVE_DB";
    static constexpr const char* keyForDBExist = "HAS_SAVE_DB";
    static constexpr const char* keyForTOS = "ACCEPT_TOS";

    template <class V>
    void Fields(V&) {}

private:
    static engine::Routine LoadWhenStarted(engine::Ref<CloudDataSynchronizer> self);
    void Unsubscribe();

    static inline engine::Ref<CloudDataSynchronizer> s_Instance;
    engine::ICloudKeyValueStore::ListenerId m_InitialisedListener = 0;
    engine::ICloudKeyValueStore::ListenerId m_ChangedListener = 0;
};
