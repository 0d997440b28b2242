#pragma once
// An animation state machine as data (assets/animators/*.json): parameters, layers of states
// with their clips, and the transitions between them. Loaded once per path and shared by every
// Animator that plays it; never changed after loading.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int id = 0;  ///< Animator::StringToHash(name)
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;  ///< default of a float or int parameter
    bool defaultBool = false;
};

// A named call at a time of a clip; delivered to the animated object's components.
struct AnimationEvent {
    float time = 0;  ///< [Units: s of clip time] [Limit: 0..clip length]
    std::string name;
    std::string argument;
};

struct AnimationClip {
    std::string name;
    float length = 1;   ///< [Units: s] [Limit: >= 0]; 0 ends at once
    bool loop = false;
    std::vector<AnimationEvent> events;  ///< sorted by time
    // Root motion: the clip moves its object at this velocity (object space, units per second
    // of clip time) when the animator applies root motion. None for clips that stand still.
    std::optional<glm::vec3> rootMotion;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  ///< index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;  ///< state index in the same layer
    bool hasExitTime = false;
    float exitTime = 1;  ///< [Units: normalised time of the source state]
    bool canTransitionToSelf = false;  ///< any-state transitions only
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;
    std::optional<AnimationClip> clip;  ///< none: an empty state (length 0, no events)
    float speed = 1;
    int speedParameter = -1;  ///< float parameter multiplying the speed, or -1
    std::vector<std::string> behaviours;  ///< registered StateMachineBehaviour names
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;  ///< tried before the current state's
    int FindState(const std::string& name) const;
    int FindState(int nameHash) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int FindParameter(int id) const;
    int FindParameter(const std::string& name) const;

    // Parses a controller; nullptr (and the reason in `error`) for bad data.
    static std::shared_ptr<const AnimatorController> Parse(const std::string& json, const std::string& name,
                                                           std::string& error);
    // "animators/hero" (under assets/, extension optional). Cached by path; a missing or bad
    // file logs an error and gives nullptr.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static void ClearCache();

private:
    std::unordered_map<int, int> m_ParameterById;
};

}  // namespace engine
