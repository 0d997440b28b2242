#pragma once
// Named delayed and repeating calls of components, in game time (frozen at time scale 0).
// A call whose component is gone is dropped, never called.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class DelayedCalls {
public:
    DelayedCalls();
    // `rate` < 0: once. A repeating call first runs after `delay`, then every `rate` seconds.
    void Add(Component* owner, std::string_view name, float delay, float rate, std::function<void()> call);
    bool IsPending(const Component* owner, const std::string_view* name) const;
    void Cancel(const Component* owner, const std::string_view* name);
    // Frame step 4, after routines.
    void Run();
    void Clear();
    size_t Count() const { return m_Calls.size(); }

private:
    struct Call;
    void KeepNameOf(Call& call);
    struct Call {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double due;
        float rate;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Call> m_Calls;
    // Buffers of long names whose calls are done, for the next ones. A crowded stage has a long
    // named call pending for most of its fighters at once (each enemy's next patrol step), so
    // the spares are made up front, at the engine's start, with room for any name the game uses.
    static constexpr size_t kMaxSpareNames = 128;
    static constexpr size_t kSpareNameRoom = 48;
    static constexpr size_t kReservedCalls = 256;
    std::vector<std::string> m_SpareNames;
    bool m_Running = false;
};

}  // namespace engine
