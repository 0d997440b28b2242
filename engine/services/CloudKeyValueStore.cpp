/*
 * Keeps typed key-value pairs in one JSON file that other processes may also change, and tells
 * listeners about such changes. Every access first compares the file's signature with the
 * remembered one and rereads the file if they differ; writes replace the whole file and roll
 * memory back on failure. Changed keys are collected during any access but reported only by the
 * polling routine, through CheckExternalChanges. Routines hold the Shared block rather than the
 * store, so the store may be destroyed while they wait. A scripted store with the same interface
 * keeps everything in memory.
 */
#include "engine/services/CloudKeyValueStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/routines/Routine.h"

namespace engine {

const char* CloudChangeReasonName(CloudChangeReason reason) {
    switch (reason) {
        case CloudChangeReason::ServerChange: return "ServerChange";
        case CloudChangeReason::InitialSyncChange: return "InitialSyncChange";
        case CloudChangeReason::QuotaViolationChange: return "QuotaViolationChange";
        case CloudChangeReason::AccountChange: return "AccountChange";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "Unknown";
}

// ---- listeners ----

ICloudKeyValueStore::ListenerId ICloudKeyValueStore::AddInitialisedListener(InitialisedHandler handler) {
    // Both listener kinds draw from one counter, so an id belongs to a single handler and
    // RemoveListener can try both maps.
    ListenerId id = m_NextId++;
    m_Initialised.emplace(id, std::move(handler));
    return id;
}

ICloudKeyValueStore::ListenerId ICloudKeyValueStore::AddChangedListener(ChangedHandler handler) {
    ListenerId id = m_NextId++;
    m_Changed.emplace(id, std::move(handler));
    return id;
}

void ICloudKeyValueStore::RemoveListener(ListenerId id) {
    m_Initialised.erase(id);
    m_Changed.erase(id);
}

void ICloudKeyValueStore::NotifyInitialised(bool success) {
    // Handlers may come and go while we call them: walk a snapshot of the ids and call only
    // those still registered.
    std::vector<ListenerId> ids;
    for (auto& [id, h] : m_Initialised) ids.push_back(id);
    for (ListenerId id : ids) {
        auto it = m_Initialised.find(id);
        if (it == m_Initialised.end()) continue;
        // Called through a copy, because a handler that removes itself would otherwise destroy the
        // function being executed.
        InitialisedHandler handler = it->second;
        if (handler) handler(success);
    }
}

void ICloudKeyValueStore::NotifyChanged(CloudChangeReason reason, const std::vector<std::string>& keys) {
    std::vector<ListenerId> ids;
    for (auto& [id, h] : m_Changed) ids.push_back(id);
    // Handlers added during this round are not in the snapshot and first hear of the next change.
    for (ListenerId id : ids) {
        auto it = m_Changed.find(id);
        if (it == m_Changed.end()) continue;
        ChangedHandler handler = it->second;
        if (handler) handler(reason, keys);
    }
}

// ---- the local store ----

namespace {
// Cheap evidence that the file is unchanged. The inode also catches a file replaced by a rename
// with the same size and time.
struct FileSignature {
    bool exists = false;
    uint64_t inode = 0, size = 0;
    int64_t mtimeSec = 0, mtimeNsec = 0;
    friend bool operator==(const FileSignature&, const FileSignature&) = default;
};

FileSignature SignatureOf(const std::string& path) {
    FileSignature sig;
    struct stat st {};
    // A file that cannot be examined gives the default signature, so two such results compare
    // equal.
    if (::stat(path.c_str(), &st) != 0) return sig;
    sig.exists = true;
    sig.inode = static_cast<uint64_t>(st.st_ino);
    sig.size = static_cast<uint64_t>(st.st_size);
    sig.mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    sig.mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return sig;
}

using ValueMap = std::map<std::string, CloudValue>;

// File layout: {"version": 1, "entries": {"KEY": {"type": "text"|"bool"|"long", "value": ...}}}
bool ParseStore(const std::string& text, ValueMap& out) {
    // With exceptions turned off, malformed text gives a discarded value. `out` is assigned only
    // after every entry has passed, so a failure leaves it untouched.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_object()) return false;
    ValueMap values;
    for (auto& [key, entry] : j["entries"].items()) {
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) return false;
        const auto& type = entry["type"];
        const auto& value = entry["value"];
        // The declared type must match the JSON value: "long" with 7 is stored as an integer,
        // while "long" with 7.5 rejects the whole file.
        if (type == "text" && value.is_string()) values[key] = value.get<std::string>();
        else if (type == "bool" && value.is_boolean()) values[key] = value.get<bool>();
        else if (type == "long" && value.is_number_integer()) values[key] = value.get<int64_t>();
        else return false;
    }
    out = std::move(values);
    return true;
}

// Writes the type beside each value in the form ParseStore demands; the two must change together.
std::string DumpStore(const ValueMap& values) {
    nlohmann::json entries = nlohmann::json::object();
    for (auto& [key, value] : values) {
        if (auto* s = std::get_if<std::string>(&value)) entries[key] = {{"type", "text"}, {"value", *s}};
        else if (auto* b = std::get_if<bool>(&value)) entries[key] = {{"type", "bool"}, {"value", *b}};
        else entries[key] = {{"type", "long"}, {"value", std::get<int64_t>(value)}};
    }
    nlohmann::json j = {{"version", 1}, {"entries", entries}};
    return j.dump(1);
}

// Covers added, altered and removed keys. From {A:1, B:2} to {B:3, C:4} the loops find B, C and
// then A, and the result is A, B, C.
std::vector<std::string> ChangedKeys(const ValueMap& before, const ValueMap& after) {
    std::vector<std::string> keys;
    for (auto& [key, value] : after) {
        auto it = before.find(key);
        // Values of different types are unequal too, so true replaced by 1 counts as a change.
        if (it == before.end() || it->second != value) keys.push_back(key);
    }
    for (auto& [key, value] : before)
        if (!after.count(key)) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}
}  // namespace

// Owned jointly by the store and its routines, so it outlives whichever goes first.
struct LocalCloudStore::Shared {
    LocalCloudStore* store = nullptr;  // none once the store is gone
    // Set while a Poll routine exists, so that a repeated start does not add a second one.
    bool polling = false;
    // The file as last read or written.
    std::string path;
    // Forces the first read; without it a missing file would match the default signature.
    bool loaded = false;
    // The file exists but could not be read or parsed. Writes are refused meanwhile, which keeps
    // its content from being overwritten.
    bool damaged = false;
    FileSignature signature;
    ValueMap values;
    // Keys another process changed that were taken in but not reported yet.
    std::vector<std::string> unreported;

    // Takes in what another process wrote since the last read or write; returns the keys
    // whose value changed.
    std::vector<std::string> Refresh() {
        // Taken before the read, so a change that lands in between shows up as a new signature
        // next time.
        FileSignature now = SignatureOf(path);
        if (loaded && now == signature) return {};
        loaded = true;
        signature = now;
        if (!now.exists) {
            // Removed from outside (or never written): nothing stored.
            damaged = false;
            auto keys = ChangedKeys(values, {});
            values.clear();
            return keys;
        }
        auto text = Files::ReadText(path);
        ValueMap read;
        if (!text || !ParseStore(*text, read)) {
            // Logged once when the damage is first seen, not on each access. The last good values
            // stay in memory.
            if (!damaged) Log::Error("Cloud store - {0} is damaged; it is left as it is and nothing is stored", path);
            damaged = true;
            return {};
        }
        damaged = false;
        // On the first read `values` is empty, so every key in the file counts as changed.
        auto keys = ChangedKeys(values, read);
        values = std::move(read);
        return keys;
    }

    // A key changed several times before the next report is listed once.
    void Remember(const std::vector<std::string>& keys) {
        for (auto& k : keys)
            if (std::find(unreported.begin(), unreported.end(), k) == unreported.end()) unreported.push_back(k);
    }
};

namespace {
// Clears the flag however the routine ends, also when the scheduler destroys it while it is
// suspended; a later start can then poll again.
struct PollGuard {
    std::shared_ptr<LocalCloudStore::Shared> shared;
    ~PollGuard() { shared->polling = false; }
};
}  // namespace

// The pointer is taken by value, so the coroutine frame owns a share. A reference could dangle
// after the first suspension.
Routine LocalCloudStore::AnswerStartLater(std::shared_ptr<Shared> shared) {
    co_await NextFrame{};
    if (shared->store) shared->store->FinishStart();
}

Routine LocalCloudStore::Poll(std::shared_ptr<Shared> shared) {
    PollGuard guard{shared};
    while (shared->store) {
        // Unscaled time keeps the polling independent of the game's time scale.
        co_await WaitSecondsRealtime{kPollInterval};
        // The store may have been destroyed during the wait, so the loop condition alone is not
        // enough.
        if (!shared->store) break;
        shared->store->CheckExternalChanges();
    }
}

LocalCloudStore::LocalCloudStore() : m_Shared(std::make_shared<Shared>()) { m_Shared->store = this; }

// Waiting routines see the null at their next step and end.
LocalCloudStore::~LocalCloudStore() { m_Shared->store = nullptr; }

std::string LocalCloudStore::FolderPath() { return Files::DataPath("cloud"); }
std::string LocalCloudStore::FilePath() { return FolderPath() + "/store.json"; }

void LocalCloudStore::EnsureLoaded() const {
    Shared& sh = *m_Shared;
    std::string path = FilePath();
    if (sh.path != path) {
        // The data folder moved (a test, `--data-dir`): a different store.
        Shared fresh;
        // The store link and polling flag carry over because a running Poll uses this same Shared
        // object. Everything else starts empty, so the new file is read next.
        fresh.store = sh.store;
        fresh.polling = sh.polling;
        fresh.path = path;
        sh = std::move(fresh);
    }
    // Getters come through here, so changes are only noted; calling listeners from inside a read
    // would surprise the caller.
    sh.Remember(sh.Refresh());
}

void LocalCloudStore::Initialize() {
    Engine* engine = Engine::TryGet();
    if (!engine) {
        Log::Warning("Cloud store - no engine runs; the start is answered at once");
        FinishStart();
        return;
    }
    // The answer comes on a later frame, so listeners added right after this call still hear it.
    // No owner is needed, as the routine checks the store itself.
    engine->Routines().Start(nullptr, AnswerStartLater(m_Shared));
}

void LocalCloudStore::FinishStart() {
    EnsureLoaded();
    // A damaged file fails the start before the folder is touched.
    bool ok = !m_Shared->damaged && Files::EnsureDir(FolderPath());
    if (!ok) Log::Error("Cloud store - the start failed ({0})", FilePath());
    m_Started = ok;
    if (ok && !m_Shared->polling) {
        if (Engine* engine = Engine::TryGet()) {
            // Set before Start, which runs Poll's first step within the call.
            m_Shared->polling = true;
            engine->Routines().Start(nullptr, Poll(m_Shared));
        }
    }
    NotifyInitialised(ok);
}

void LocalCloudStore::CheckExternalChanges() {
    EnsureLoaded();
    if (m_Shared->unreported.empty()) return;
    std::vector<std::string> keys;
    // Emptied before the handlers run: their own reads and writes may note further keys, which
    // belong to the next report.
    keys.swap(m_Shared->unreported);
    std::sort(keys.begin(), keys.end());
    NotifyChanged(CloudChangeReason::ServerChange, keys);
}

bool LocalCloudStore::HasKey(const std::string& key) const {
    EnsureLoaded();
    return m_Shared->values.count(key) != 0;
}

// A missing key and a value of another type both give the empty string; HasKey tells the first
// case apart.
std::string LocalCloudStore::GetString(const std::string& key) const {
    EnsureLoaded();
    auto it = m_Shared->values.find(key);
    if (it == m_Shared->values.end()) return "";
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return "";
}

bool LocalCloudStore::GetBool(const std::string& key) const {
    EnsureLoaded();
    auto it = m_Shared->values.find(key);
    if (it == m_Shared->values.end()) return false;
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return false;
}

// No conversion between types: a stored true reads as 0 here.
int64_t LocalCloudStore::GetLong(const std::string& key) const {
    EnsureLoaded();
    auto it = m_Shared->values.find(key);
    if (it == m_Shared->values.end()) return 0;
    if (auto* l = std::get_if<int64_t>(&it->second)) return *l;
    return 0;
}

// The result of Write is dropped in these setters, so a failed write shows only in the log and in
// the unchanged value.
void LocalCloudStore::SetString(const std::string& key, const std::string& value) { Write(key, value); }
void LocalCloudStore::SetBool(const std::string& key, bool value) { Write(key, value); }
void LocalCloudStore::SetLong(const std::string& key, int64_t value) { Write(key, value); }

bool LocalCloudStore::Write(const std::string& key, CloudValue value) {
    // Takes in other processes' latest values first, because the whole map is written and stale
    // entries would undo their changes.
    EnsureLoaded();
    if (m_Shared->damaged) {
        Log::Error("Cloud store - {0} was not stored: {1} is damaged", key, FilePath());
        return false;
    }
    CloudValue old;
    auto it = m_Shared->values.find(key);
    bool had = it != m_Shared->values.end();
    // Kept for the rollback: if 3 is replaced by 4 and the write fails, 3 returns, while a key
    // that was new is erased.
    if (had) old = it->second;
    m_Shared->values[key] = std::move(value);
    if (Persist()) return true;
    // Keep memory in step with the file.
    if (had) m_Shared->values[key] = old;
    else m_Shared->values.erase(key);
    return false;
}

void LocalCloudStore::RemoveAll() {
    EnsureLoaded();
    if (m_Shared->damaged) {
        Log::Error("Cloud store - nothing was removed: {0} is damaged", FilePath());
        return;
    }
    ValueMap old;
    old.swap(m_Shared->values);
    // On failure the second swap restores all entries. On success the file remains, with no
    // entries in it.
    if (!Persist()) m_Shared->values.swap(old);
}

bool LocalCloudStore::Persist() {
    if (!Files::EnsureDir(FolderPath()) || !Files::WriteAtomic(FilePath(), DumpStore(m_Shared->values))) {
        Log::Error("Cloud store - cannot write {0}", FilePath());
        return false;
    }
    // Remembering our own write keeps the next Refresh from rereading it as an outside change.
    m_Shared->signature = SignatureOf(FilePath());
    return true;
}

// ---- the scripted store ----

void FakeCloudStore::Initialize() {
    ++startRequests;
    // Counts starts still without an answer, whereas startRequests is never lowered here.
    ++pendingStarts;
    if (autoAnswer) AnswerStart(autoAnswerSuccess);
}

void FakeCloudStore::AnswerStart(bool success) {
    int answers = pendingStarts;
    // Zeroed before notifying, so a start requested by a handler waits for its own answer. Two
    // open starts notify listeners twice; none open changes only m_Started.
    pendingStarts = 0;
    m_Started = success;
    for (int i = 0; i < answers; ++i) NotifyInitialised(success);
}

void FakeCloudStore::SimulateExternalChange(CloudChangeReason reason, const std::map<std::string, CloudValue>& changes) {
    std::vector<std::string> keys;
    for (auto& [key, value] : changes) {
        // All values are in place before the notification, so handlers read the new state. These
        // changes are not entered in `writes`.
        values[key] = value;
        keys.push_back(key);
    }
    NotifyChanged(reason, keys);
}

std::string FakeCloudStore::GetString(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return "";
    auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : "";
}

bool FakeCloudStore::GetBool(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return false;
    auto* b = std::get_if<bool>(&it->second);
    return b ? *b : false;
}

int64_t FakeCloudStore::GetLong(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0;
    auto* l = std::get_if<int64_t>(&it->second);
    return l ? *l : 0;
}

void FakeCloudStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    // Records each call in order, including repeats and writes of an equal value.
    writes.push_back(key);
}
void FakeCloudStore::SetBool(const std::string& key, bool value) {
    values[key] = value;
    writes.push_back(key);
}
void FakeCloudStore::SetLong(const std::string& key, int64_t value) {
    values[key] = value;
    writes.push_back(key);
}
void FakeCloudStore::RemoveAll() {
    ++removeAllCalls;
    values.clear();
}

// ---- the process's store ----

namespace {
// Gives out the slot itself, which may be empty; only Get fills it.
std::shared_ptr<ICloudKeyValueStore>& Current() {
    static std::shared_ptr<ICloudKeyValueStore> store;
    return store;
}
}  // namespace

ICloudKeyValueStore& CloudStore::Get() {
    auto& s = Current();
    if (!s) s = std::make_shared<LocalCloudStore>();
    return *s;
}

// A null store makes the next Get build a new local one. References from earlier Get calls may
// dangle after this.
void CloudStore::Set(std::shared_ptr<ICloudKeyValueStore> store) { Current() = std::move(store); }

}  // namespace engine
