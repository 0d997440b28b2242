#pragma once
// The settings screen's cloud backup: save to and load from the cloud key-value store, each
// behind a confirmation dialog, with the busy indicator and a toast for the outcome. A load
// restarts the game at "0.Splash" with the restored data in memory; "Inventory.dat" keeps the
// old data until the next save of any service.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/CloudKeyValueStore.h"

class CloudServiceManager : public engine::ComponentT<CloudServiceManager> {
public:
    void StartUp() override;
    void OnActivated() override;
    void OnDeactivated() override;

    // Only the first call on this component acts: asks the store to start and remembers that
    // the player uses the cloud ("CLOUD_LOGIN" = 1).
    void Initialize();
    bool IsInitialized() const { return m_IsInitialized; }
    void OnKeyValueStoreInitialised(bool success);
    void OnKeyValueStoreChanged(engine::CloudChangeReason reason, const std::vector<std::string>& changedKeys);

    // The settings screen's buttons.
    void Save();
    void Load();

    void SaveToCloud(const std::string& bytedStr);
    // Checks the whole block before anything changes; a bad block is refused (false) and the
    // database, the settings and the scene stay as they were.
    bool RestoreFromData(const std::vector<uint8_t>& data);
    bool CloudHasSavedDB();
    std::optional<std::vector<uint8_t>> GetDBDataFromCloud();
    std::string EncodeDBDataToByteString();
    static std::string ByteArrayToString(const std::vector<uint8_t>& bytes);
    static std::optional<std::vector<uint8_t>> StringToByteArray(const std::string& hex);

    bool m_IsInitialized = false;
    bool m_InitializedFinish = false;
    bool m_LoginSuccess = false;

    static constexpr const char* keyForDB = "SAVE_DB";
    static constexpr const char* keyForDBExist = "HAS_SAVE_DB";
    static constexpr const char* keyForTOS = "ACCEPT_TOS";
    // Purchase counters of the store packs that travel with the backup.
    static constexpr const char* kPackCounters[3] = {"IAP_BEGINNER_PACK_COUNT", "IAP_REMOVE_ADS_PACK_COUNT",
                                                     "IAP_WEAPON_PACK_COUNT_1"};
    // Game time the load keeps the busy indicator up before it restores.
    static constexpr float kLoadIndicatorSeconds = 5.f;

    template <class V>
    void Fields(V&) {}

private:
    static engine::Routine SaveRoutine(engine::Ref<CloudServiceManager> self);
    static engine::Routine LoadRoutine(engine::Ref<CloudServiceManager> self);
    void StartSave();
    void StartLoad();
    void Unsubscribe();

    engine::ICloudKeyValueStore::ListenerId m_InitialisedListener = 0;
    engine::ICloudKeyValueStore::ListenerId m_ChangedListener = 0;
};
