#pragma once
// Game code throws on purpose (a refused event cast, a database refusal, a bad mission
// argument). A fault escaping one hook must neither end the process nor the frame: each
// place where the engine calls game code runs it through `HookFaults::Run`, which logs the
// fault once (component type, object path, hook) and lets the caller go on with the next one.
#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Component;

class HookFaults {
public:
    // Runs `call`; true when it returned normally, false when it threw (reported).
    template <class F>
    static bool Run(const Component* component, const char* hook, F&& call) {
        try {
            call();
            return true;
        } catch (const std::exception& e) {
            Report(component, hook, e.what());
        } catch (...) {
            Report(component, hook, "an exception that is not a std::exception");
        }
        return false;
    }

    // Logs an error the first time this fault (component type, object path, hook, message)
    // is seen; repeats are counted only, so a fault raised every frame does not flood the log.
    static void Report(const Component* component, const char* hook, std::string_view message);
    // Faults reported since the start or the last `Forget` (repeats included).
    static size_t Count();
    // Forgets the faults seen so far (a new engine starts a clean record).
    static void Forget();
    // "Root/Child/Leaf" of the component's object ("(detached)" without one).
    static std::string ObjectPath(const Component* component);
};

}  // namespace engine
