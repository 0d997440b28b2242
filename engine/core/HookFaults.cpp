/*
 * Keeps one process-wide record of faults raised by hooks, so a repeated fault is counted each
 * time but logged once. Report counts first, then builds a key from type, object path, hook and
 * message, and that key decides whether to log.
 */
#include "engine/core/HookFaults.h"

#include <unordered_set>
#include <vector>

#include "engine/assets/FieldJson.h"
#include "engine/core/Component.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
struct FaultRecord {
    std::unordered_set<std::string> seen;
    size_t count = 0;
};
FaultRecord& Record() {
    static FaultRecord record;
    return record;
}
// Past this many distinct faults something is badly wrong; stop remembering, keep counting.
constexpr size_t kMaxRemembered = 4096;
}  // namespace

std::string HookFaults::ObjectPath(const Component* component) {
    SceneObject* object = component ? component->OwnerOrNull() : nullptr;
    if (!object) return "(detached)";
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = object; o; o = o->Parent()) chain.push_back(o);
    std::string path;
    // The chain runs from leaf to root, so it is read backwards; index 0 is the object itself and
    // gets no slash.
    for (size_t i = chain.size(); i-- > 0;) {
        path += chain[i]->Name();
        if (i) path += '/';
    }
    return path;
}

void HookFaults::Report(const Component* component, const char* hook, std::string_view message) {
    FaultRecord& record = Record();
    ++record.count;
    std::string type = component ? ShortTypeName(*component) : std::string("(no component)");
    std::string path = component ? ObjectPath(component) : std::string("-");
    std::string key = type + '\n' + path + '\n' + hook + '\n' + std::string(message);
    // The size test precedes the insert: with 4096 keys held, a new fault is neither stored nor
    // logged, though already counted.
    if (record.seen.size() >= kMaxRemembered || !record.seen.insert(std::move(key)).second) return;
    Log::Error("{0} on '{1}' failed in {2}: {3}", type, path, hook, message);
}

size_t HookFaults::Count() { return Record().count; }

void HookFaults::Forget() {
    Record().seen.clear();
    Record().count = 0;
}

}  // namespace engine
