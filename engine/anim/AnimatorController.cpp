/*
 * Turns controller text in JSON into an immutable AnimatorController and caches the result by
 * path. Parse works in dependency order: parameters, shared clips, then for each layer its states,
 * their transitions and the default state, so that names can be turned into indices at once.
 * Problems found on the way are thrown and end in Parse as an error text and a null result, so a
 * half-built controller is never returned. Load adds the file access, the logging and the cache,
 * which is shared by all callers.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"

namespace engine {
namespace {
using json = nlohmann::json;

// Carries a message from the helpers to the handler in Parse and does not leave that function.
struct ParseError {
    std::string text;
};

[[noreturn]] void Fail(std::string text) { throw ParseError{std::move(text)}; }

// A number a float holds; anything larger would turn into infinity and poison the playback.
float Finite(const json& v, const char* what) {
    double d = v.get<double>();
    // 1e38 passes and 1e39 is refused. The comparison is negated so that a NaN, which compares
    // false, is refused as well.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Fail(std::string("\"") + what + "\" is out of range");
    return static_cast<float>(d);
}

// A missing key gives the fallback, but a key with the wrong type, null included, is an error. On
// a value that is not an object, find reports the key as missing, so callers with a required name
// still refuse it. BoolOr and TextOr follow the same rule.
float NumberOr(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number()) Fail(std::string("\"") + key + "\" must be a number");
    return Finite(*it, key);
}

bool BoolOr(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) Fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

std::string TextOr(const json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) Fail(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// Reads a clip from the shared table or from inside a state. The fallback name is the table key or
// the state's name.
AnimationClip ParseClip(const json& j, const std::string& fallbackName) {
    if (!j.is_object()) Fail("a clip must be an object");
    AnimationClip clip;
    clip.name = TextOr(j, "name", fallbackName);
    clip.length = NumberOr(j, "length", 1);
    // Zero is allowed: NormalizedTime treats such a clip as over at once.
    if (!(clip.length >= 0)) Fail("clip \"" + clip.name + "\" has a negative length");
    clip.loop = BoolOr(j, "loop", false);
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) Fail("\"events\" of clip \"" + clip.name + "\" must be a list");
        for (const json& e : *it) {
            AnimationEvent ev;
            ev.time = NumberOr(e, "time", 0);
            ev.name = TextOr(e, "name", "");
            ev.argument = TextOr(e, "argument", "");
            if (ev.name.empty()) Fail("an event of clip \"" + clip.name + "\" has no name");
            // The length has to be read before this check. Without a length the clip lasts 1, so
            // an event at 1.2 is refused.
            if (ev.time < 0 || ev.time > clip.length)
                Fail("event \"" + ev.name + "\" lies outside clip \"" + clip.name + "\"");
            clip.events.push_back(std::move(ev));
        }
        // AdvanceState fires events in list order, so they must be sorted by time. The stable sort
        // keeps events at the same time in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    if (auto it = j.find("rootMotion"); it != j.end()) {
        if (!it->is_array() || it->size() != 3) Fail("\"rootMotion\" of clip \"" + clip.name + "\" must be [x, y, z]");
        for (const json& v : *it)
            if (!v.is_number()) Fail("\"rootMotion\" of clip \"" + clip.name + "\" must be [x, y, z]");
        // The vector is a movement per second of clip time; AdvanceState multiplies it by the
        // seconds played.
        clip.rootMotion = glm::vec3(Finite((*it)[0], "rootMotion"), Finite((*it)[1], "rootMotion"),
                                    Finite((*it)[2], "rootMotion"));
    }
    return clip;
}

ConditionMode ParseMode(const std::string& text) {
    static const std::map<std::string, ConditionMode> modes = {
        {"if", ConditionMode::If},           {"ifnot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
        {"less", ConditionMode::Less},       {"equals", ConditionMode::Equals}, {"notequal", ConditionMode::NotEqual}};
    // Upper and lower case are treated alike, so "NotEqual" and "notequal" give the same mode.
    auto it = modes.find(ToLowerAscii(text));
    if (it == modes.end()) Fail("unknown condition mode \"" + text + "\"");
    return it->second;
}

}  // namespace

int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

int AnimatorLayer::FindState(int nameHash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return int(i);
    return -1;
}

// The result indexes the parameters list and also the animator's m_Numbers and m_Flags, which Bind
// lays out in the same order. -1 means unknown.
int AnimatorController::FindParameter(int id) const {
    auto it = m_ParameterById.find(id);
    return it == m_ParameterById.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(const std::string& parameterName) const {
    // Names go through the same hash as ids, so both kinds of lookup give the same answer.
    return FindParameter(Animator::StringToHash(parameterName));
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(const std::string& text, const std::string& name,
                                                                    std::string& error) {
    // The last argument turns exceptions off for the syntax pass; broken text comes back as a
    // discarded value and is caught by the next test.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    try {
        controller->name = TextOr(root, "name", name);

        if (auto it = root.find("parameters"); it != root.end()) {
            if (!it->is_array()) Fail("\"parameters\" must be a list");
            for (const json& p : *it) {
                AnimatorParameter param;
                param.name = TextOr(p, "name", "");
                if (param.name.empty()) Fail("a parameter has no name");
                std::string type = ToLowerAscii(TextOr(p, "type", "float"));
                if (type == "float") param.type = AnimatorParameterType::Float;
                else if (type == "int") param.type = AnimatorParameterType::Int;
                else if (type == "bool") param.type = AnimatorParameterType::Bool;
                else if (type == "trigger") param.type = AnimatorParameterType::Trigger;
                else Fail("parameter \"" + param.name + "\" has the unknown type \"" + type + "\"");
                // A trigger takes no default: it starts unset, and a "default" key on it is not
                // read.
                if (param.type == AnimatorParameterType::Bool) param.defaultBool = BoolOr(p, "default", false);
                else if (param.type != AnimatorParameterType::Trigger) param.defaultFloat = NumberOr(p, "default", 0);
                param.id = Animator::StringToHash(param.name);
                // The test is on the id, so two different names with the same hash are refused
                // too; lookups could not tell them apart.
                if (controller->m_ParameterById.count(param.id)) Fail("parameter \"" + param.name + "\" appears twice");
                // The size before the push is the index that the new parameter is about to get.
                controller->m_ParameterById[param.id] = int(controller->parameters.size());
                controller->parameters.push_back(std::move(param));
            }
        }

        // Shared clips by name, so several states can play one clip.
        std::map<std::string, AnimationClip> clips;
        if (auto it = root.find("clips"); it != root.end()) {
            if (!it->is_object()) Fail("\"clips\" must be an object of clips by name");
            for (auto& [clipName, c] : it->items()) clips[clipName] = ParseClip(c, clipName);
        }

        // One layer written at the top level, or a list of layers.
        std::vector<const json*> layerJson;
        if (auto it = root.find("layers"); it != root.end()) {
            if (!it->is_array() || it->empty()) Fail("\"layers\" must be a non-empty list");
            // These pointers refer into root, which lives and stays unchanged until Parse returns.
            for (const json& l : *it) layerJson.push_back(&l);
        } else {
            // The root object then serves as the layer itself. That is why a layer's name is read
            // from "layerName": "name" already belongs to the controller.
            layerJson.push_back(&root);
        }

        for (const json* lp : layerJson) {
            const json& l = *lp;
            AnimatorLayer layer;
            layer.name = TextOr(l, "layerName", "Base Layer");
            auto states = l.find("states");
            // At least one state is required, which is what makes front() valid for the default
            // state below.
            if (states == l.end() || !states->is_array() || states->empty())
                Fail("layer \"" + layer.name + "\" has no states");
            for (const json& s : *states) {
                AnimatorState state;
                state.name = TextOr(s, "name", "");
                if (state.name.empty()) Fail("a state has no name");
                // Transitions, Play and added behaviours address states by name, so a name must be
                // unique within its layer. Different layers may share one.
                if (layer.FindState(state.name) >= 0) Fail("state \"" + state.name + "\" appears twice");
                state.nameHash = Animator::StringToHash(state.name);
                if (auto c = s.find("clip"); c != s.end()) {
                    if (c->is_string()) {
                        auto found = clips.find(c->get<std::string>());
                        if (found == clips.end()) Fail("state \"" + state.name + "\" plays the unknown clip \"" + c->get<std::string>() + "\"");
                        // The state takes a copy, as the table of shared clips ends with this
                        // call.
                        state.clip = found->second;
                    } else {
                        state.clip = ParseClip(*c, state.name);
                    }
                }
                state.speed = NumberOr(s, "speed", 1);
                std::string multiplier = TextOr(s, "speedParameter", "");
                if (!multiplier.empty()) {
                    state.speedParameter = controller->FindParameter(multiplier);
                    // StateRate reads this index from m_Numbers without a further check, so it
                    // must be valid here. An int parameter is refused as well.
                    if (state.speedParameter < 0 || controller->parameters[state.speedParameter].type != AnimatorParameterType::Float)
                        Fail("state \"" + state.name + "\" multiplies its speed by \"" + multiplier + "\", which is not a float parameter");
                }
                if (auto b = s.find("behaviours"); b != s.end()) {
                    if (!b->is_array()) Fail("\"behaviours\" of state \"" + state.name + "\" must be a list");
                    // An entry that is not a text makes get throw a library exception, handled at
                    // the end of Parse. Whether the behaviour exists is checked later, in Bind.
                    for (const json& n : *b) state.behaviours.push_back(n.get<std::string>());
                }
                layer.states.push_back(std::move(state));
            }

            // Used only after all states of the layer are read, so a transition may lead to a
            // state written further down. The from text appears only in messages.
            auto parseTransition = [&](const json& t, const std::string& from) {
                AnimatorTransition tr;
                std::string to = TextOr(t, "to", "");
                tr.destination = layer.FindState(to);
                if (tr.destination < 0) Fail("a transition from \"" + from + "\" goes to the unknown state \"" + to + "\"");
                if (auto e = t.find("exitTime"); e != t.end()) {
                    tr.hasExitTime = true;
                    tr.exitTime = NumberOr(t, "exitTime", 1);
                }
                tr.canTransitionToSelf = BoolOr(t, "canTransitionToSelf", false);
                if (auto cs = t.find("conditions"); cs != t.end()) {
                    if (!cs->is_array()) Fail("\"conditions\" must be a list");
                    for (const json& c : *cs) {
                        AnimatorCondition cond;
                        std::string p = TextOr(c, "parameter", "");
                        cond.parameter = controller->FindParameter(p);
                        if (cond.parameter < 0) Fail("a transition from \"" + from + "\" tests the unknown parameter \"" + p + "\"");
                        auto type = controller->parameters[cond.parameter].type;
                        bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                        // Leaving out the mode gives the common test: a number must be greater
                        // than the threshold, which itself defaults to 0, and a bool or trigger
                        // must be set.
                        cond.mode = ParseMode(TextOr(c, "mode", numeric ? "greater" : "if"));
                        cond.threshold = NumberOr(c, "threshold", 0);
                        bool flagMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                        // Equal values mean a mismatch: a number with "if" has both true, and a
                        // bool with "greater" has both false.
                        if (numeric == flagMode) Fail("condition on \"" + p + "\" uses a mode its type does not have");
                        if (type == AnimatorParameterType::Trigger && cond.mode == ConditionMode::IfNot)
                            Fail("a trigger condition on \"" + p + "\" can only test that it is set");
                        tr.conditions.push_back(cond);
                    }
                }
                // A transition with neither exit time nor condition would fire every frame.
                if (!tr.hasExitTime && tr.conditions.empty())
                    Fail("a transition from \"" + from + "\" to \"" + to + "\" has neither exit time nor condition");
                return tr;
            };

            for (size_t i = 0; i < states->size(); ++i) {
                // The index pairs the JSON with the parsed state: the loop above adds exactly one
                // state for each entry or fails.
                const json& s = (*states)[i];
                if (auto ts = s.find("transitions"); ts != s.end()) {
                    if (!ts->is_array()) Fail("\"transitions\" must be a list");
                    for (const json& t : *ts) layer.states[i].transitions.push_back(parseTransition(t, layer.states[i].name));
                }
            }
            if (auto any = l.find("anyState"); any != l.end()) {
                if (!any->is_array()) Fail("\"anyState\" must be a list of transitions");
                for (const json& t : *any) {
                    AnimatorTransition tr = parseTransition(t, "Any State");
                    // TryTransitions does not look at exit times in this list, so one given here
                    // would be silently ignored.
                    if (tr.hasExitTime) Fail("an any-state transition cannot wait for an exit time");
                    layer.anyStateTransitions.push_back(std::move(tr));
                }
            }
            // Without the key, the first state written is the default.
            std::string def = TextOr(l, "defaultState", layer.states.front().name);
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0) Fail("the default state \"" + def + "\" does not exist");
            controller->layers.push_back(std::move(layer));
        }
    } catch (const ParseError& e) {
        error = e.text;
        return nullptr;
    } catch (const json::exception& e) {
        error = e.what();
        return nullptr;
    }
    return controller;
}

namespace {
// The cache owns a reference, so a controller stays loaded after its last animator is gone, until
// ClearCache.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    auto& cache = Cache();
    // Loading a path again returns the same object, which lets SetController see that nothing
    // changes and return early.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = Assets::LoadText(path);
    if (!text) {
        Log::Error("AnimatorController - no controller at {0}", path);
        return nullptr;
    }
    std::string error;
    // "animators/hero" gives "hero". Without a slash the search returns npos, adding 1 wraps to 0,
    // and the whole path is the name. A "name" in the text takes precedence.
    std::string name = path.substr(path.find_last_of('/') + 1);
    auto controller = Parse(*text, name, error);
    if (!controller) {
        Log::Error("AnimatorController - {0} is refused: {1}", path, error);
        return nullptr;
    }
    // Only successes are stored, so a missing or refused controller is read again, and logged
    // again, at the next call.
    cache[path] = controller;
    return controller;
}

// Animators keep the controllers they hold through their own shared pointers. A later Load parses
// the text anew and returns a different object, which SetController treats as a swap.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
