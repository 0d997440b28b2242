#pragma once
// Plays an AnimatorController on its object: parameters, the current state of each layer,
// transitions, clip events (delivered by name to every component of the object through
// OnAnimationEvent), root motion and the state behaviours' enter/exit callbacks.
//
// Everything happens inside the AnimationSystem's update in frame step 5, in game time: at time
// scale 0 nothing advances, no transition is taken and no callback runs. `Play` takes effect in
// that update too (the same frame when called before it), without any transition.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorClipInfo {
    std::string name;
    float length = 0;
};

class Animator : public ComponentT<Animator> {
public:
    Animator() = default;
    // A copy plays the same controller from its start; play state and parameters are not copied.
    Animator(const Animator& other);
    ~Animator() override;

    // Stable id of a parameter or state name, so callers can resolve names once.
    static int StringToHash(const std::string& name);

    // ---- controller ----
    // Swapping starts the new controller at its default states: the current states are exited
    // (their exit callbacks run), parameters that exist in both with the same type keep their
    // values, the rest take the new defaults. Setting the same controller again does nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // By asset path ("animators/hero"); false (and an error logged) when it cannot be loaded.
    bool SetController(const std::string& assetPath);
    const AnimatorController* Controller() const;
    const std::string& ControllerPath() const { return m_ControllerPath; }

    // ---- parameters (by name or by StringToHash id) ----
    void SetFloat(const std::string& name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // A trigger stays set until a transition that tests it is taken or it is reset.
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool GetTrigger(const std::string& name) const { return GetTrigger(StringToHash(name)); }
    bool GetTrigger(int id) const;
    bool HasParameter(const std::string& name) const;

    // ---- playback ----
    // Jumps to the state (all layers that have it when layer is -1) at the given normalised time.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool ApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }

    int LayerCount() const { return int(m_Layers.size()); }
    // Current state of a layer (the default state before the first update).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The clip of the current state; empty when the state has none (or there is no controller).
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    const std::string& CurrentStateName(int layer = 0) const;

    // ---- behaviours ----
    // Adds a behaviour from code to a state (in addition to the controller's).
    void AddBehaviour(const std::string& stateName, std::unique_ptr<StateMachineBehaviour> behaviour, int layer = 0);
    template <class T>
    T* GetBehaviour() const {
        for (auto& l : m_Layers)
            for (auto& list : l.behaviours)
                for (auto& b : list)
                    if (auto* t = dynamic_cast<T*>(b.get())) return t;
        for (auto& e : m_ExtraBehaviours)
            if (auto* t = dynamic_cast<T*>(e.behaviour.get())) return t;
        return nullptr;
    }

    // ---- engine ----
    // One update of `dt` seconds of game time (called by the AnimationSystem).
    void UpdateAnimation(float dt);

    void OnActivated() override;
    void OnDeactivated() override;
    void OnRemoved() override;

    template <class V>
    void Fields(V& v) {
        v("m_Controller", m_ControllerPath);
        v("m_Speed", m_Speed);
        v("m_ApplyRootMotion", m_ApplyRootMotion);
    }

private:
    struct LayerRuntime {
        int state = -1;
        float time = 0;            // clip seconds since the state started (not wrapped)
        bool needsEnter = true;    // enter callbacks of `state` still to run
        bool justEntered = true;   // the next advance includes time 0 (events at 0 fire)
        int pendingPlay = -1;
        float pendingNormalizedTime = 0;
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
    };
    struct ExtraBehaviour {
        int layer;
        std::string state;
        std::unique_ptr<StateMachineBehaviour> behaviour;
    };

    void EnsureBound();
    void Bind(const AnimatorController* previous);
    void ApplyController(std::shared_ptr<const AnimatorController> controller);
    void ResetToDefaults();
    int ParameterIndex(int id, AnimatorParameterType wanted, const char* action) const;
    void UpdateLayer(int layerIndex, float dt);
    void AdvanceState(int layerIndex, float advance);
    bool TryTransitions(int layerIndex, float prevNormalized);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void SwitchState(int layerIndex, int newState, float startTime);
    void CallEnter(int layerIndex);
    void CallExit(int layerIndex);
    void FireEvent(const AnimationEvent& event);
    float StateRate(const AnimatorState& state) const;
    float NormalizedTime(const AnimatorState& state, float time) const;
    AnimatorStateInfo MakeInfo(int layerIndex) const;

    std::string m_ControllerPath;
    float m_Speed = 1;
    bool m_ApplyRootMotion = true;

    std::shared_ptr<const AnimatorController> m_Controller;
    std::string m_BoundPath;  // the path m_Controller was loaded from
    std::vector<LayerRuntime> m_Layers;
    std::vector<float> m_Numbers;  // float and int parameters
    std::vector<char> m_Flags;     // bool and trigger parameters
    std::vector<ExtraBehaviour> m_ExtraBehaviours;
    std::shared_ptr<const AnimatorController> m_PendingController;
    bool m_HasPendingController = false;
    bool m_Updating = false;
    bool m_HasRun = false;  // updated at least once since (re)activation
    // True the first time `kind` + `what` is warned about on this animator. A repeat (a missing
    // parameter set every frame) builds no string.
    bool FirstWarning(std::string_view kind, std::string_view what) const;
    mutable std::set<std::string, std::less<>> m_Warned;
};

}  // namespace engine
