/*
 * Steps each layer of an animator as a small state machine over a shared, read-only controller.
 * Setters and Play only record values or requests; UpdateAnimation acts on them, layer by layer: a
 * waiting Play, the enter callbacks, the clock with root motion and clip events, then at most one
 * transition. Bind builds the layer runtimes and the two parameter arrays, indexed like the
 * controller's own lists, so it has to run before anything indexes them. Callbacks may call back
 * into the animator at any of these steps, so a controller swap asked for during an update is held
 * until all layers are done.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/HookFaults.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

// Layers and parameter arrays stay empty here, which is how EnsureBound knows that it must bind
// the copy to the controller it shares. Behaviours added through AddBehaviour are not carried
// over.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other),
      m_ControllerPath(other.m_ControllerPath),
      m_Speed(other.m_Speed),
      m_ApplyRootMotion(other.m_ApplyRootMotion),
      m_Controller(other.m_Controller),
      m_BoundPath(other.m_BoundPath) {}

Animator::~Animator() = default;

namespace {
// Names seen by StringToHash, so a warning about an id can say which name it was.
std::unordered_map<int, std::string>& HashNames() {
    static std::unordered_map<int, std::string> names;
    return names;
}
std::string NameOfHash(int id) {
    auto it = HashNames().find(id);
    return it == HashNames().end() ? std::to_string(id) : it->second;
}
}  // namespace

int Animator::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds, so ids may be kept in static tables.
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps the id the same on platforms where plain char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    int id = static_cast<int>(h);
    auto& names = HashNames();
    // The table stops growing at 4096 names; ids beyond that still work and merely show as numbers
    // in warnings. If two names share an id, the first one seen is kept.
    if (names.size() < 4096 && !names.count(id)) names.emplace(id, name);
    return id;
}

// ---------------------------------------------------------------- controller

const AnimatorController* Animator::Controller() const { return m_Controller.get(); }

bool Animator::SetController(const std::string& assetPath) {
    if (assetPath.empty()) {
        SetController(std::shared_ptr<const AnimatorController>());
        m_ControllerPath.clear();
        m_BoundPath.clear();
        return true;
    }
    auto controller = AnimatorController::Load(assetPath);
    // A failed load leaves the current controller, its path and its play state untouched.
    if (!controller) return false;
    m_ControllerPath = assetPath;
    // Marking the path as bound keeps EnsureBound from loading it a second time.
    m_BoundPath = assetPath;
    SetController(std::move(controller));
    return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // The layer test lets a controller that is held but not yet bound, as in a fresh copy, go on
    // to Bind.
    if (controller == m_Controller && !m_Layers.empty()) return;
    if (m_Updating) {
        // A callback swapped the controller: finish this update on the old one first.
        m_PendingController = std::move(controller);
        // The flag is separate from the pointer because null is a valid request: it means that the
        // controller is to be removed after this update.
        m_HasPendingController = true;
        return;
    }
    ApplyController(std::move(controller));
}

// Exits run while m_Controller and m_Layers still describe the old states, because CallExit reads
// both. A layer whose enter callbacks never ran gets no exit either.
void Animator::ApplyController(std::shared_ptr<const AnimatorController> controller) {
    // The states being left are interrupted: their exit callbacks run.
    if (m_HasRun)
        for (int l = 0; l < int(m_Layers.size()); ++l)
            if (!m_Layers[l].needsEnter) CallExit(l);
    // Holding the old controller here keeps its parameter table alive while Bind copies values
    // across.
    auto previous = m_Controller;
    m_Controller = std::move(controller);
    Bind(previous.get());
}

// Called before work that needs the runtime arrays. It handles a path that was filled in through
// Fields, and a copied controller that has no layers yet.
void Animator::EnsureBound() {
    if (!m_ControllerPath.empty() && m_ControllerPath != m_BoundPath) {
        // Recorded before the load, so a path that cannot be loaded is tried once and not again on
        // every setter call and update.
        m_BoundPath = m_ControllerPath;
        auto controller = AnimatorController::Load(m_ControllerPath);
        if (controller) SetController(std::move(controller));
        return;
    }
    if (m_Controller && m_Layers.empty()) Bind(nullptr);
}

// Rebuilds all per-animator data for m_Controller; with no controller everything ends up empty.
// The previous controller, which may be null, serves only to find old parameter values by id.
void Animator::Bind(const AnimatorController* previous) {
    std::vector<float> oldNumbers = std::move(m_Numbers);
    std::vector<char> oldFlags = std::move(m_Flags);
    m_Layers.clear();
    m_Numbers.clear();
    m_Flags.clear();
    const AnimatorController* c = m_Controller.get();
    if (!c) return;
    // Both arrays get one slot per parameter whatever its type, so a single index serves either of
    // them.
    m_Numbers.resize(c->parameters.size());
    m_Flags.resize(c->parameters.size());
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        const AnimatorParameter& p = c->parameters[i];
        m_Numbers[i] = p.defaultFloat;
        m_Flags[i] = p.defaultBool;
        if (previous) {
            int old = previous->FindParameter(p.id);
            // The type must match exactly. A float at 2.5 stays 2.5 if the new controller also has
            // it as a float, but takes the new default if it has become an int.
            if (old >= 0 && size_t(old) < oldNumbers.size() && previous->parameters[old].type == p.type) {
                m_Numbers[i] = oldNumbers[old];
                m_Flags[i] = oldFlags[old];
            }
        }
    }
    m_Layers.resize(c->layers.size());
    for (size_t l = 0; l < c->layers.size(); ++l) {
        const AnimatorLayer& layer = c->layers[l];
        LayerRuntime& rt = m_Layers[l];
        // The other runtime fields keep their initial values, so time is 0 and the enter callbacks
        // run in the next update, not here.
        rt.state = layer.defaultState;
        rt.behaviours.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (const std::string& name : layer.states[s].behaviours) {
                // The controller is shared between animators, so each one creates its own
                // behaviour objects and can keep separate state in them.
                auto b = StateMachineBehaviours::Create(name);
                if (b)
                    rt.behaviours[s].push_back(std::move(b));
                else if (FirstWarning("behaviour ", name))
                    Log::Warning("Animator - state {0} of {1} names the unknown behaviour {2}", layer.states[s].name,
                                 c->name, name);
            }
    }
    m_HasRun = false;
}

// Restarts the bound controller without rebuilding it: the behaviour objects are kept, parameters
// return to their defaults, a waiting Play is dropped, and no exit callback runs.
void Animator::ResetToDefaults() {
    const AnimatorController* c = m_Controller.get();
    if (!c) return;
    for (size_t i = 0; i < c->parameters.size(); ++i) {
        m_Numbers[i] = c->parameters[i].defaultFloat;
        m_Flags[i] = c->parameters[i].defaultBool;
    }
    for (size_t l = 0; l < m_Layers.size(); ++l) {
        LayerRuntime& rt = m_Layers[l];
        rt.state = c->layers[l].defaultState;
        rt.time = 0;
        rt.needsEnter = rt.justEntered = true;
        rt.pendingPlay = -1;
    }
    m_HasRun = false;
}

// ---------------------------------------------------------------- parameters

bool Animator::FirstWarning(std::string_view kind, std::string_view what) const {
    // The buffer keeps its capacity between calls, so once it has grown a repeated lookup
    // allocates nothing.
    static thread_local std::string key;
    key.assign(kind);
    key.append(what);
    if (m_Warned.find(key) != m_Warned.end()) return false;
    m_Warned.insert(key);
    return true;
}

// Finds the slot of a parameter, or warns once and returns -1. Float and int are interchangeable
// because both live in m_Numbers: a value set to 2.7 through SetFloat reads as 2 through
// GetInteger. Bool and trigger must match exactly, so SetBool cannot set a trigger.
int Animator::ParameterIndex(int id, AnimatorParameterType wanted, const char* action) const {
    const AnimatorController* c = m_Controller.get();
    int i = c ? c->FindParameter(id) : -1;
    bool ok = i >= 0;
    if (ok) {
        AnimatorParameterType t = c->parameters[i].type;
        bool numberWanted = wanted == AnimatorParameterType::Float || wanted == AnimatorParameterType::Int;
        bool numberHave = t == AnimatorParameterType::Float || t == AnimatorParameterType::Int;
        ok = numberWanted ? numberHave : t == wanted;
    }
    if (!ok) {
        // The longest id, -2147483648, takes 11 characters and the terminator, so 16 is enough.
        // Formatting on the stack keeps repeated misses free of string building.
        char number[16];
        int length = std::snprintf(number, sizeof number, "%d", id);
        if (FirstWarning(action, std::string_view(number, size_t(length > 0 ? length : 0)))) {
            Log::Warning("Animator - {0} ({1}) has no {2} parameter {3}", Owner().Name(),
                         c ? c->name : std::string("no controller"), action, NameOfHash(id));
        }
        return -1;
    }
    return i;
}

void Animator::SetFloat(int id, float value) {
    // Binding first, here and in the other setters, keeps a value set before activation: a later
    // Bind would overwrite it with the default.
    EnsureBound();
    if (int i = ParameterIndex(id, AnimatorParameterType::Float, "float"); i >= 0) m_Numbers[i] = value;
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Float, "float");
    return i >= 0 ? m_Numbers[i] : 0.f;
}
void Animator::SetInteger(int id, int value) {
    EnsureBound();
    // A float holds whole numbers exactly up to 16777216, so larger values may be rounded.
    if (int i = ParameterIndex(id, AnimatorParameterType::Int, "int"); i >= 0) m_Numbers[i] = float(value);
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Int, "int");
    return i >= 0 ? int(m_Numbers[i]) : 0;
}
void Animator::SetBool(int id, bool value) {
    EnsureBound();
    if (int i = ParameterIndex(id, AnimatorParameterType::Bool, "bool"); i >= 0) m_Flags[i] = value;
}
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Bool, "bool");
    return i >= 0 && m_Flags[i];
}
void Animator::SetTrigger(int id) {
    EnsureBound();
    if (int i = ParameterIndex(id, AnimatorParameterType::Trigger, "trigger"); i >= 0) m_Flags[i] = 1;
}
void Animator::ResetTrigger(int id) {
    EnsureBound();
    if (int i = ParameterIndex(id, AnimatorParameterType::Trigger, "trigger"); i >= 0) m_Flags[i] = 0;
}
bool Animator::GetTrigger(int id) const {
    int i = ParameterIndex(id, AnimatorParameterType::Trigger, "trigger");
    return i >= 0 && m_Flags[i];
}
bool Animator::HasParameter(const std::string& name) const {
    return m_Controller && m_Controller->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- playback

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureBound();
    const AnimatorController* c = m_Controller.get();
    bool found = false;
    if (c)
        for (int l = 0; l < int(c->layers.size()); ++l) {
            // A negative layer matches all of them; an index past the last matches none and ends
            // in the warning.
            if (layer >= 0 && l != layer) continue;
            int s = c->layers[l].FindState(stateName);
            if (s < 0) continue;
            m_Layers[l].pendingPlay = s;
            m_Layers[l].pendingNormalizedTime = normalizedTime;
            found = true;
        }
    if (!found && FirstWarning("state ", stateName))
        Log::Warning("Animator - {0} has no state {1}", Owner().Name(), stateName);
}

// Clip seconds per second of game time. With animator speed 1, state speed 2 and a parameter at
// 0.5 the clip plays at rate 1. Negative results are cut to 0 in AdvanceState.
float Animator::StateRate(const AnimatorState& state) const {
    float multiplier = state.speedParameter >= 0 ? m_Numbers[state.speedParameter] : 1.f;
    return m_Speed * state.speed * multiplier;
}

float Animator::NormalizedTime(const AnimatorState& state, float time) const {
    float length = state.clip ? state.clip->length : 0.f;
    if (length <= 0) return 1.f;  // an empty state is over as soon as it starts
    // For a looping clip the whole part counts finished cycles: 2.5 s into a 1 s clip gives 2.5.
    // TryTransitions needs that count, so it must not be wrapped. Other clips stop at 1.
    float n = time / length;
    return state.clip->loop ? n : std::min(n, 1.f);
}

AnimatorStateInfo Animator::MakeInfo(int layerIndex) const {
    AnimatorStateInfo info;
    info.layer = layerIndex;
    const AnimatorController* c = m_Controller.get();
    // A bad layer index or a missing controller yields the default info with only the layer filled
    // in.
    if (!c || layerIndex < 0 || layerIndex >= int(m_Layers.size())) return info;
    const LayerRuntime& rt = m_Layers[layerIndex];
    const AnimatorState& s = c->layers[layerIndex].states[rt.state];
    info.name = s.name;
    info.nameHash = s.nameHash;
    info.length = s.clip ? s.clip->length : 0.f;
    info.loop = s.clip && s.clip->loop;
    info.speed = s.speed;
    info.speedMultiplier = s.speedParameter >= 0 ? m_Numbers[s.speedParameter] : 1.f;
    info.normalizedTime = NormalizedTime(s, rt.time);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const { return MakeInfo(layer); }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    const AnimatorController* c = m_Controller.get();
    if (!c || layer < 0 || layer >= int(m_Layers.size())) return {};
    const AnimatorState& s = c->layers[layer].states[m_Layers[layer].state];
    if (!s.clip) return {};
    return {AnimatorClipInfo{s.clip->name, s.clip->length}};
}

const std::string& Animator::CurrentStateName(int layer) const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    // Otherwise it refers to the controller's own state name.
    static const std::string none;
    const AnimatorController* c = m_Controller.get();
    if (!c || layer < 0 || layer >= int(m_Layers.size())) return none;
    return c->layers[layer].states[m_Layers[layer].state].name;
}

// State and layer are stored unchecked and compared when callbacks run, so the behaviour also
// works after a controller swap if the new one has a state of that name. Adding it to the current
// state does not call its OnStateEnter.
void Animator::AddBehaviour(const std::string& stateName, std::unique_ptr<StateMachineBehaviour> behaviour, int layer) {
    if (behaviour) m_ExtraBehaviours.push_back({layer, stateName, std::move(behaviour)});
}

// ---------------------------------------------------------------- update

void Animator::UpdateAnimation(float dt) {
    EnsureBound();
    if (!m_Controller) return;
    // While this is set, SetController only stores its argument, so the references that the layer
    // code takes into m_Controller and m_Layers stay valid across callbacks.
    m_Updating = true;
    m_HasRun = true;
    for (int l = 0; l < int(m_Layers.size()); ++l) UpdateLayer(l, dt);
    m_Updating = false;
    if (m_HasPendingController) {
        m_HasPendingController = false;
        ApplyController(std::move(m_PendingController));
        m_PendingController.reset();
    }
}

// The order matters: a Play lands before time moves, enter callbacks come before the state's first
// events, and transitions see the new time. A state reached by a transition starts to advance in
// the next update; unused time is not carried over.
void Animator::UpdateLayer(int l, float dt) {
    const AnimatorLayer& layer = m_Controller->layers[l];
    LayerRuntime& rt = m_Layers[l];
    if (rt.pendingPlay >= 0) {
        int target = rt.pendingPlay;
        // Cleared before any callback runs, so a Play called from one of them is kept for the next
        // update.
        rt.pendingPlay = -1;
        const AnimatorState& s = layer.states[target];
        float length = s.clip ? s.clip->length : 0.f;
        if (rt.needsEnter) {
            // Not started yet: start straight in the asked state.
            rt.state = target;
            rt.time = rt.pendingNormalizedTime * length;
            rt.justEntered = true;
        } else {
            SwitchState(l, target, rt.pendingNormalizedTime * length);
        }
    }
    if (rt.needsEnter) {
        rt.needsEnter = false;
        CallEnter(l);
    }
    // With a swap waiting, the old state neither advances nor transitions.
    if (m_HasPendingController) return;
    const AnimatorState& state = layer.states[rt.state];
    // Taken before AdvanceState, which clears justEntered. The value just below zero makes an exit
    // time of 0 count as crossed on a looping state's first step.
    float prevNormalized = rt.justEntered ? -1e-6f : NormalizedTime(state, rt.time);
    AdvanceState(l, dt * StateRate(state));
    if (m_HasPendingController) return;
    TryTransitions(l, prevNormalized);
}

// Moves the layer's clock, then applies the root motion and fires the events of the span just
// covered. The time is never wrapped; cycles are worked out from it.
void Animator::AdvanceState(int l, float advance) {
    LayerRuntime& rt = m_Layers[l];
    const AnimatorState& state = m_Controller->layers[l].states[rt.state];
    if (advance < 0) advance = 0;  // playback never runs backwards
    float prev = rt.time;
    bool includeStart = rt.justEntered;
    rt.justEntered = false;
    rt.time += advance;
    if (!state.clip) return;
    const AnimationClip& clip = *state.clip;

    if (clip.rootMotion && m_ApplyRootMotion && advance > 0) {
        // A clip that does not loop moves the object only for the part of the step inside it. With
        // length 1, a step of 0.3 from 0.9 counts as 0.1, and a step that begins past the end
        // counts as 0.
        float moved = clip.loop || clip.length <= 0 ? advance : std::max(0.f, std::min(rt.time, clip.length) - prev);
        Transform& t = GetTransform();
        // Root motion is given per second in the object's own space, so the current rotation turns
        // it to the facing direction.
        t.SetPosition(t.Position() + t.Rotation() * (*clip.rootMotion * moved));
    }

    if (clip.events.empty()) return;
    int stateAtStart = rt.state;
    uint64_t guard = 0;
    auto fireRange = [&](float from, float to, bool inclusiveFrom) {
        for (const AnimationEvent& e : clip.events) {
            // The start is left out unless the state was just entered or a new cycle begins. An
            // event at 0.5 fires in the step from 0.3 to 0.5 and not again in the one from 0.5 to
            // 0.7.
            bool after = inclusiveFrom ? e.time >= from : e.time > from;
            if (after && e.time <= to) {
                FireEvent(e);
                // An event handler may have jumped elsewhere; the rest of this clip is moot.
                if (rt.state != stateAtStart || rt.pendingPlay >= 0 || m_HasPendingController) return false;
            }
        }
        return true;
    };
    if (!clip.loop || clip.length <= 0) {
        float end = clip.length <= 0 ? 0.f : std::min(rt.time, clip.length);
        float start = clip.length <= 0 ? 0.f : prev;
        // A clip of length 0 has the range 0 to 0, so its events fire once on entry. After the end
        // of a longer clip the range is empty and nothing fires.
        if (includeStart || end > start) fireRange(start, end, includeStart);
        return;
    }
    // Looping clip: walk the cycles crossed by this advance (bounded for huge steps). Time L of
    // one cycle is time 0 of the next, so a cycle's range stops just short of L.
    double L = clip.length;
    // Cycle numbers stay doubles: a very short clip played long gives counts no integer holds.
    double firstCycle = std::floor(prev / L);
    double lastCycle = std::floor(rt.time / L);
    // With length 1 and a step from 0.8 to 2.3 the ranges are 0.8 to just under 1, 0 to just under
    // 1, and 0 to 0.3, so an event at 0.2 fires twice. Past 64 cycles the remaining events are
    // skipped, though the clock has moved the full step.
    for (double k = firstCycle; k <= lastCycle && guard < 64; ++k, ++guard) {
        bool first = k == firstCycle, last = k == lastCycle;
        float base = float(k * L);
        float from = first ? prev - base : 0.f;
        bool inclusive = first ? includeStart : true;
        float to = last ? rt.time - base : std::nextafter(float(L), 0.f);
        // Rounding the base to float can put the end slightly below the start; the range then
        // shrinks to one point.
        if (to < from) to = from;
        if (!fireRange(from, to, inclusive)) return;
    }
}

// All conditions must hold. An empty list holds, which suits transitions that wait for an exit
// time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        float v = m_Numbers[c.parameter];
        bool f = m_Flags[c.parameter] != 0;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = f; break;
            case ConditionMode::IfNot: ok = !f; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = v == c.threshold; break;
            case ConditionMode::NotEqual: ok = v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called only once a transition is certain, so a trigger tested by a blocked one stays set. It
// runs before SwitchState, so a trigger set again by a callback survives. Layers share parameters:
// one consumed on layer 0 is gone when layer 1 is tested.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (m_Controller->parameters[c.parameter].type == AnimatorParameterType::Trigger) m_Flags[c.parameter] = 0;
}

// Any-state transitions go before the state's own, and within each list the first that qualifies
// wins, so the order in the controller is the priority.
bool Animator::TryTransitions(int l, float prevNormalized) {
    const AnimatorLayer& layer = m_Controller->layers[l];
    LayerRuntime& rt = m_Layers[l];
    for (const AnimatorTransition& t : layer.anyStateTransitions) {
        if (t.destination == rt.state && !t.canTransitionToSelf) continue;
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        SwitchState(l, t.destination, 0);
        return true;
    }
    const AnimatorState& state = layer.states[rt.state];
    float n = NormalizedTime(state, rt.time);
    bool loop = state.clip && state.clip->loop && state.clip->length > 0;
    for (const AnimatorTransition& t : state.transitions) {
        if (t.hasExitTime) {
            bool reached;
            if (!loop) {
                reached = n >= t.exitTime;
            } else {
                // A looping state offers its exit each time playback crosses exitTime + k.
                double e = t.exitTime;
                // With exitTime 0.75, a step from 1.7 to 1.8 crosses 1.75: the floors of 0.95 and
                // 1.05 differ. The next step, to 1.9, crosses nothing, so a condition that was
                // false at the crossing waits for the next cycle.
                reached = n >= e && (prevNormalized < e || std::floor(n - e) > std::floor(prevNormalized - e));
            }
            if (!reached) continue;
        }
        if (!ConditionsHold(t)) continue;
        ConsumeTriggers(t);
        SwitchState(l, t.destination, 0);
        return true;
    }
    return false;
}

void Animator::SwitchState(int l, int newState, float startTime) {
    LayerRuntime& rt = m_Layers[l];
    // Exit callbacks come first because they read the old state and its final time from the
    // runtime.
    CallExit(l);
    if (m_HasPendingController) return;
    rt.state = newState;
    rt.time = startTime;
    rt.justEntered = true;
    CallEnter(l);
}

void Animator::CallEnter(int l) {
    // One snapshot serves the whole round. The controller's behaviours are called first, then
    // those added from code, matched by layer and state name.
    AnimatorStateInfo info = MakeInfo(l);
    int s = m_Layers[l].state;
    // Index loops: a callback may add behaviours.
    auto& list = m_Layers[l].behaviours[s];
    for (size_t i = 0; i < list.size(); ++i)
        HookFaults::Run(this, "OnStateEnter", [&] { list[i]->OnStateEnter(*this, info, l); });
    for (size_t i = 0; i < m_ExtraBehaviours.size(); ++i)
        if (m_ExtraBehaviours[i].layer == l && m_ExtraBehaviours[i].state == info.name)
            HookFaults::Run(this, "OnStateEnter", [&] { m_ExtraBehaviours[i].behaviour->OnStateEnter(*this, info, l); });
}

void Animator::CallExit(int l) {
    AnimatorStateInfo info = MakeInfo(l);
    int s = m_Layers[l].state;
    auto& list = m_Layers[l].behaviours[s];
    for (size_t i = 0; i < list.size(); ++i)
        HookFaults::Run(this, "OnStateExit", [&] { list[i]->OnStateExit(*this, info, l); });
    for (size_t i = 0; i < m_ExtraBehaviours.size(); ++i)
        if (m_ExtraBehaviours[i].layer == l && m_ExtraBehaviours[i].state == info.name)
            HookFaults::Run(this, "OnStateExit", [&] { m_ExtraBehaviours[i].behaviour->OnStateExit(*this, info, l); });
}

void Animator::FireEvent(const AnimationEvent& event) {
    // Every component of the object that knows the name gets the call; a handler may add or
    // remove components, so walk handles taken beforehand.
    // Objects rarely hold more than a few components: their handles fit on the stack.
    constexpr size_t kOnStack = 16;
    const auto& components = Owner().Components();
    // The count is fixed before the first call, so components added by a handler do not receive
    // this event.
    const size_t count = components.size();
    Ref<Component> onStack[kOnStack];
    std::vector<Ref<Component>> onHeap;
    Ref<Component>* targets = onStack;
    if (count > kOnStack) {
        onHeap.resize(count);
        targets = onHeap.data();
    }
    for (size_t i = 0; i < count; ++i) targets[i] = Ref<Component>(components[i].get());
    bool handled = false;
    for (size_t i = 0; i < count; ++i)
        if (Component* c = targets[i].Get()) {
            // A handler that throws still counts as the receiver (the name reached it).
            bool took = true;
            HookFaults::Run(c, "OnAnimationEvent", [&] { took = c->OnAnimationEvent(event.name, event.argument); });
            // Delivery goes on after a component has taken the event; the result only decides
            // about the warning.
            handled |= took;
        }
    if (!handled && FirstWarning("event ", event.name))
        Log::Warning("Animator - no component of {0} receives the animation event {1}", Owner().Name(), event.name);
}

// ---------------------------------------------------------------- hooks

void Animator::OnActivated() {
    // Binding comes first so that the reset finds arrays of the right size. A fresh bind clears
    // m_HasRun, so parameters set before the first update are not reset.
    EnsureBound();
    // Coming back after a deactivation starts the controller over, as a fresh object would.
    if (m_HasRun) ResetToDefaults();
    // Registration does not depend on an engine, so UpdateAll can step this animator where none
    // exists.
    AnimationSystem::Register(this);
    if (Engine* e = Engine::TryGet()) AnimationSystem::Ensure(*e);
}

void Animator::OnDeactivated() { AnimationSystem::Unregister(this); }

void Animator::OnRemoved() { AnimationSystem::Unregister(this); }

}  // namespace engine
