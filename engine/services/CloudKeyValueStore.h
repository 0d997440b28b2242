#pragma once
// The cloud key-value store the game backs its save up to. On the desktop there is no cloud:
// `LocalCloudStore` keeps the entries in a folder of its own under the data folder, so a
// backup survives a lost or damaged save file and can be copied to another machine by hand.
// No network traffic, ever.
//
// The store's shape is the one a platform store has: a start that is asked for and reported
// later (a frame later here), notifications that entries changed elsewhere, text, boolean and
// 64-bit integer values, and the removal of every key. Reads of a missing key give "", false
// or 0; `HasKey` tells a missing key from a stored default.
//
// Game code reaches the store through `CloudStore::Get()`; tests put a `FakeCloudStore` there.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {

// Why entries changed without this process writing them.
enum class CloudChangeReason {
    ServerChange,          // another device (here: another process) wrote them
    InitialSyncChange,     // the first sync after the start found them
    QuotaViolationChange,  // the store dropped entries over its size limit
    AccountChange,         // the player switched accounts
};
const char* CloudChangeReasonName(CloudChangeReason reason);

class ICloudKeyValueStore {
public:
    using ListenerId = uint64_t;
    using InitialisedHandler = std::function<void(bool success)>;
    using ChangedHandler = std::function<void(CloudChangeReason reason, const std::vector<std::string>& changedKeys)>;

    virtual ~ICloudKeyValueStore() = default;

    // Asks the store to start. The answer comes later, through the initialised handlers;
    // every request gets one answer.
    virtual void Initialize() = 0;
    // The last start that was answered succeeded.
    virtual bool IsInitialized() const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::string GetString(const std::string& key) const = 0;
    virtual bool GetBool(const std::string& key) const = 0;
    virtual int64_t GetLong(const std::string& key) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetLong(const std::string& key, int64_t value) = 0;
    virtual void RemoveAll() = 0;

    // Handlers run on the main thread. A handler may add or remove listeners.
    ListenerId AddInitialisedListener(InitialisedHandler handler);
    ListenerId AddChangedListener(ChangedHandler handler);
    void RemoveListener(ListenerId id);
    size_t ListenerCount() const { return m_Initialised.size() + m_Changed.size(); }

protected:
    void NotifyInitialised(bool success);
    void NotifyChanged(CloudChangeReason reason, const std::vector<std::string>& keys);

private:
    ListenerId m_NextId = 1;
    std::map<ListenerId, InitialisedHandler> m_Initialised;
    std::map<ListenerId, ChangedHandler> m_Changed;
};

// One stored value: text, boolean or 64-bit integer.
using CloudValue = std::variant<std::string, bool, int64_t>;

// The desktop store: `<data folder>/cloud/store.json`, written atomically on every change.
// A damaged file is never overwritten: the start reports failure and writes are refused
// until the file is mended or removed. While started it looks at the file every few seconds
// (real time) and reports entries another process wrote as a `ServerChange`.
class LocalCloudStore : public ICloudKeyValueStore {
public:
    LocalCloudStore();
    ~LocalCloudStore() override;

    void Initialize() override;
    bool IsInitialized() const override { return m_Started; }
    bool HasKey(const std::string& key) const override;
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetLong(const std::string& key, int64_t value) override;
    void RemoveAll() override;

    static std::string FolderPath();
    static std::string FilePath();
    // Seconds of real time between looks at the file for changes made elsewhere.
    static constexpr float kPollInterval = 2.f;

    // Reads the file again and reports what another process changed (the poll's step).
    void CheckExternalChanges();

    struct Shared;  // what the store's routines share with it; outlives the store

private:
    void EnsureLoaded() const;
    bool Write(const std::string& key, CloudValue value);
    bool Persist();
    void FinishStart();
    static Routine AnswerStartLater(std::shared_ptr<Shared> shared);
    static Routine Poll(std::shared_ptr<Shared> shared);

    std::shared_ptr<Shared> m_Shared;
    bool m_Started = false;
};

// A store that does what a test tells it: starts are answered only when the test says so
// (or at once with `autoAnswer`), changes made elsewhere are simulated, and every write is
// recorded.
class FakeCloudStore : public ICloudKeyValueStore {
public:
    void Initialize() override;
    bool IsInitialized() const override { return m_Started; }
    bool HasKey(const std::string& key) const override { return values.count(key) != 0; }
    std::string GetString(const std::string& key) const override;
    bool GetBool(const std::string& key) const override;
    int64_t GetLong(const std::string& key) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetLong(const std::string& key, int64_t value) override;
    void RemoveAll() override;

    // Answers every start asked for so far (the store then counts as started on success).
    void AnswerStart(bool success);
    // Another device wrote `changes`; they are stored, then the change is reported.
    void SimulateExternalChange(CloudChangeReason reason, const std::map<std::string, CloudValue>& changes);

    int startRequests = 0;       // calls of Initialize
    int pendingStarts = 0;       // requests not answered yet
    bool autoAnswer = false;     // answer each start at once with `autoAnswerSuccess`
    bool autoAnswerSuccess = true;
    int removeAllCalls = 0;
    std::vector<std::string> writes;  // keys in write order
    std::map<std::string, CloudValue> values;

private:
    bool m_Started = false;
};

// The store of the process: a `LocalCloudStore` unless a test or tool set another.
class CloudStore {
public:
    static ICloudKeyValueStore& Get();
    // Replaces the store; none puts a fresh local store in place.
    static void Set(std::shared_ptr<ICloudKeyValueStore> store);
};

}  // namespace engine
