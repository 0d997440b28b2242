#pragma once
// Code attached to a state of an animation state machine. A controller names its behaviours
// ("behaviours": ["AttackSMB"]); the names resolve through this registry when an Animator binds
// the controller, so register every behaviour before the animators that use it start.
// Each Animator gets its own instances.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    int nameHash = 0;
    int layer = 0;
    float length = 0;          ///< clip length in seconds (0 for an empty state)
    float speed = 1;           ///< the state's own speed
    float speedMultiplier = 1; ///< value of its speed parameter (1 without one)
    float normalizedTime = 0;  ///< playback time / length; counts on past 1 for loops
    bool loop = false;
    bool IsName(const std::string& stateName) const { return name == stateName; }
};

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // Enter runs when the state starts (default state at start, a transition, Play). Exit runs
    // whenever the state is left, also when a transition or Play interrupts it.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
        (void)animator, (void)stateInfo, (void)layerIndex;
    }
};

class StateMachineBehaviours {
public:
    using Factory = std::function<std::unique_ptr<StateMachineBehaviour>()>;
    static void Register(const std::string& name, Factory factory);
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); });
    }
    // None for a name nobody registered.
    static std::unique_ptr<StateMachineBehaviour> Create(const std::string& name);
    static bool IsRegistered(const std::string& name);
};

}  // namespace engine
