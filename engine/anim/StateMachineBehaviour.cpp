/*
 * Keeps one process-wide table from name to factory; Create runs the factory it finds and hands
 * its result to the caller.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so registrations made during static initialisation already find a
// constructed map.
std::map<std::string, StateMachineBehaviours::Factory>& Registry() {
    static std::map<std::string, StateMachineBehaviours::Factory> registry;
    return registry;
}
}  // namespace

// Registering a name again replaces its factory.
void StateMachineBehaviours::Register(const std::string& name, Factory factory) { Registry()[name] = std::move(factory); }

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second();
}

bool StateMachineBehaviours::IsRegistered(const std::string& name) { return Registry().count(name) > 0; }

}  // namespace engine
