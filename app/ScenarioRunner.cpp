#include "app/ScenarioRunner.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Joystick.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "playerdata/UserInfoDatabase.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The scripted finger: input a step queued is applied right after the frame's input reset, so
// the game reads it in that very frame as it would read a real press.
class ScriptedPlatform : public engine::PlatformEvents {
public:
    void Poll(engine::Engine&) override {
        engine::Input::BeginFrame();
        for (auto& apply : m_Queued) apply();
        m_Queued.clear();
    }
    void Queue(std::function<void()> apply) { m_Queued.push_back(std::move(apply)); }

private:
    std::vector<std::function<void()>> m_Queued;
};

enum class StepState {
    Running,  // call again next frame
    Done,     // finished; the frame runs before the next step
    Passed,   // a condition already held: the next step starts in this same frame
};

struct StepContext {
    engine::Engine& engine;
    ScriptedPlatform& platform;
    const json& step;
    int64_t frame = 0;  // frames this step has run, 0 on its first call
    std::string failure;
    // Scratch for steps that run over several frames.
    glm::vec2 point{0.f};

    StepState Fail(std::string why) {
        failure = std::move(why);
        return StepState::Running;
    }
};

using StepHandler = std::function<StepState(StepContext&)>;

// ---- finding things on the screen ----

engine::SceneObject* FindNamed(const engine::SceneObject& root, const std::string& name) {
    for (auto& child : root.Children()) {
        if (child->Name() == name && child->ActiveInHierarchy()) return child.get();
        if (engine::SceneObject* found = FindNamed(*child, name)) return found;
    }
    return nullptr;
}

engine::SceneObject* FindActiveObject(engine::Engine& engine, const std::string& name) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return nullptr;
    for (auto& root : scene->Roots()) {
        if (root->Name() == name && root->ActiveInHierarchy()) return root.get();
        if (engine::SceneObject* found = FindNamed(*root, name)) return found;
    }
    return nullptr;
}

bool TextShown(engine::Engine& engine, const std::string& wanted) {
    engine::Scene* scene = engine.Scenes().ActiveScene();
    if (!scene) return false;
    for (engine::Text* text : scene->FindObjectsOfType<engine::Text>())
        if (text->IsActiveAndEnabled() && text->text().find(wanted) != std::string::npos) return true;
    return false;
}

bool SceneReady(engine::Engine& engine, const std::string& name) {
    return !engine.Scenes().Loading() && engine.Scenes().ActiveSceneName() == name;
}

glm::vec2 ReadPoint(const json& value) { return {value.at(0).get<float>(), value.at(1).get<float>()}; }

// The canvas point of a step: "at": [x, y], or the middle of the named object's rectangle.
bool StepPoint(StepContext& c, const char* key, glm::vec2& out) {
    if (c.step.contains(key)) {
        out = ReadPoint(c.step[key]);
        return true;
    }
    if (c.step.contains("object")) {
        std::string name = c.step["object"].get<std::string>();
        engine::SceneObject* object = FindActiveObject(c.engine, name);
        engine::RectTransform* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            c.Fail("no active object '" + name + "' with a rectangle");
            return false;
        }
        auto corners = rect->WorldCorners();
        out = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        return true;
    }
    c.Fail(std::string("the step needs \"") + key + "\" or \"object\"");
    return false;
}

int64_t FrameLimit(const json& step) { return step.value("frames", int64_t{600}); }

// A condition waited for, up to the step's "frames" (600 unless given).
StepHandler WaitFor(std::function<bool(StepContext&)> holds, std::function<std::string(StepContext&)> what) {
    return [holds, what](StepContext& c) {
        if (holds(c)) return StepState::Passed;
        if (c.frame >= FrameLimit(c.step)) return c.Fail(what(c) + " within " + std::to_string(FrameLimit(c.step)) + " frames");
        return StepState::Running;
    };
}

std::string Field(StepContext& c, const char* key) { return c.step.at(key).get<std::string>(); }

// The account values a scenario can check, read through the save's database.
const std::map<std::string, int (UserInfoDatabase::*)()>& AccountValues() {
    static const std::map<std::string, int (UserInfoDatabase::*)()> values = {
        {"level", &UserInfoDatabase::GetLevel},       {"exp", &UserInfoDatabase::GetExp},
        {"gold", &UserInfoDatabase::GetGold},         {"ruby", &UserInfoDatabase::GetRuby},
        {"card_point", &UserInfoDatabase::GetCardPoint}, {"heart", &UserInfoDatabase::GetHeart},
        {"free_box", &UserInfoDatabase::GetFreeBoxCount}, {"silver_box", &UserInfoDatabase::GetSilverBoxCount},
        {"gold_box", &UserInfoDatabase::GetGoldBoxCount},
    };
    return values;
}

// Every step kind, by its "do" name. A new kind is one entry here.
const std::map<std::string, StepHandler>& StepKinds() {
    static const std::map<std::string, StepHandler> kinds = {
        {"wait_scene", WaitFor([](StepContext& c) { return SceneReady(c.engine, Field(c, "scene")); },
                               [](StepContext& c) { return "scene \"" + Field(c, "scene") + "\" was not loaded"; })},
        {"wait_object", WaitFor([](StepContext& c) { return FindActiveObject(c.engine, Field(c, "object")) != nullptr; },
                                [](StepContext& c) { return "object '" + Field(c, "object") + "' was not active"; })},
        {"wait_gone", WaitFor([](StepContext& c) { return FindActiveObject(c.engine, Field(c, "object")) == nullptr; },
                              [](StepContext& c) { return "object '" + Field(c, "object") + "' was still active"; })},
        {"wait_text", WaitFor([](StepContext& c) { return TextShown(c.engine, Field(c, "text")); },
                              [](StepContext& c) { return "no text showing \"" + Field(c, "text") + "\""; })},
        {"frames",
         [](StepContext& c) { return c.frame + 1 >= c.step.value("count", int64_t{1}) ? StepState::Done : StepState::Running; }},
        {"press",
         [](StepContext& c) {
             if (c.step.contains("button")) {
                 std::string name = Field(c, "button");
                 engine::SceneObject* object = FindActiveObject(c.engine, name);
                 engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
                 if (!button) return c.Fail("no active button '" + name + "'");
                 if (!button->IsInteractable()) return c.Fail("button '" + name + "' is not interactable");
                 button->Press();
                 return StepState::Done;
             }
             glm::vec2 p;
             if (!StepPoint(c, "at", p)) return StepState::Running;
             c.platform.Queue([p] { engine::Input::PointerDown(p); });
             return StepState::Done;
         }},
        {"release",
         [](StepContext& c) {
             glm::vec2 p = engine::Input::PointerPosition();
             if ((c.step.contains("at") || c.step.contains("object")) && !StepPoint(c, "at", p)) return StepState::Running;
             c.platform.Queue([p] { engine::Input::PointerUp(p); });
             return StepState::Done;
         }},
        {"drag",
         [](StepContext& c) {
             // Down at "from", a straight move over "frames" frames, up at "to".
             int64_t frames = std::max<int64_t>(1, c.step.value("frames", int64_t{10}));
             glm::vec2 from = ReadPoint(c.step.at("from")), to = ReadPoint(c.step.at("to"));
             if (c.frame == 0) {
                 c.platform.Queue([from] { engine::Input::PointerDown(from); });
             } else if (c.frame <= frames) {
                 glm::vec2 p = from + (to - from) * (float(c.frame) / float(frames));
                 c.platform.Queue([p] { engine::Input::PointerMove(p); });
             } else {
                 c.platform.Queue([to] { engine::Input::PointerUp(to); });
                 return StepState::Done;
             }
             return StepState::Running;
         }},
        {"hold_joystick",
         [](StepContext& c) {
             // The finger lands on the stick, leans to full deflection in "dir" and stays "frames" frames.
             int64_t frames = c.step.value("frames", int64_t{60});
             if (c.frame == 0) {
                 engine::Scene* scene = c.engine.Scenes().ActiveScene();
                 engine::Joystick* stick = scene ? scene->FindObjectOfType<engine::Joystick>() : nullptr;
                 if (!stick) return c.Fail("no active joystick");
                 glm::vec2 dir = ReadPoint(c.step.at("dir"));
                 if (glm::length(dir) > 0) dir = glm::normalize(dir);
                 glm::vec2 base = stick->m_Center;
                 // A press the canvas takes (a loading screen, a popup) never reaches the stick.
                 if (engine::Graphic* cover = engine::UiSystem::Raycast(base))
                     return c.Fail("the joystick is covered by '" + cover->Owner().Name() + "'");
                 c.point = base + dir * stick->m_Radius;
                 c.platform.Queue([base] { engine::Input::PointerDown(base); });
             } else if (c.frame <= frames) {
                 engine::Scene* scene = c.engine.Scenes().ActiveScene();
                 engine::Joystick* stick = scene ? scene->FindObjectOfType<engine::Joystick>() : nullptr;
                 if (c.frame > 1 && (!stick || !stick->IsHeld())) return c.Fail("the joystick let go of the finger");
                 glm::vec2 p = c.point;
                 c.platform.Queue([p] { engine::Input::PointerMove(p); });
             } else {
                 glm::vec2 p = c.point;
                 c.platform.Queue([p] { engine::Input::PointerUp(p); });
                 return StepState::Done;
             }
             return StepState::Running;
         }},
        {"screenshot",
         [](StepContext& c) {
             // A PNG of this frame as drawn, for looking at a moment mid-run.
             engine::Graphics* graphics = c.engine.GetGraphics();
             if (!graphics) return c.Fail("there is nothing drawn to take a screenshot of");
             std::string path = Field(c, "path");
             engine::Engine* engine = &c.engine;
             c.engine.afterRender = [engine, graphics, path] {
                 if (!graphics->SaveScreenshot(path)) std::fprintf(stderr, "stagewalker: the screenshot %s was not written\n", path.c_str());
                 engine->afterRender = nullptr;
             };
             return StepState::Done;
         }},
        {"background",
         [](StepContext& c) {
             c.engine.ApplicationPause(true);
             return StepState::Done;
         }},
        {"foreground",
         [](StepContext& c) {
             c.engine.ApplicationPause(false);
             return StepState::Done;
         }},
        {"expect_account",
         [](StepContext& c) {
             std::string key = Field(c, "value");
             auto found = AccountValues().find(key);
             if (found == AccountValues().end()) return c.Fail("the account has no value '" + key + "'");
             int got = (UserInfoDatabase::Instance().*(found->second))();
             int want = c.step.at("equals").get<int>();
             if (got != want) return c.Fail("account " + key + " is " + std::to_string(got) + ", expected " + std::to_string(want));
             return StepState::Passed;
         }},
        {"expect_setting",
         [](StepContext& c) {
             std::string key = Field(c, "key");
             const json& want = c.step.at("equals");
             if (!engine::Settings::HasKey(key)) return c.Fail("setting " + key + " is not set");
             std::string got;
             bool same = false;
             if (want.is_string()) {
                 got = engine::Settings::GetString(key);
                 same = got == want.get<std::string>();
             } else if (want.is_number_integer()) {
                 int value = engine::Settings::GetInt(key);
                 got = std::to_string(value);
                 same = value == want.get<int>();
             } else {
                 float value = engine::Settings::GetFloat(key);
                 got = std::to_string(value);
                 same = value == want.get<float>();
             }
             if (!same) return c.Fail("setting " + key + " is " + got + ", expected " + want.dump());
             return StepState::Passed;
         }},
    };
    return kinds;
}

// Settings the scenario starts from, written before the first scene loads.
void ApplySettings(const json& settings) {
    for (auto& [key, value] : settings.items()) {
        if (value.is_string()) engine::Settings::SetString(key, value.get<std::string>());
        else if (value.is_number_integer()) engine::Settings::SetInt(key, value.get<int>());
        else if (value.is_number()) engine::Settings::SetFloat(key, value.get<float>());
    }
}

bool LoadScenario(const std::string& path, json& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "no scenario file " + path;
        return false;
    }
    out = json::parse(in, nullptr, false);
    if (out.is_discarded() || !out.is_object() || !out.contains("steps") || !out["steps"].is_array()) {
        error = path + " is not a scenario (a JSON object with a \"steps\" list)";
        return false;
    }
    for (size_t i = 0; i < out["steps"].size(); ++i) {
        const json& step = out["steps"][i];
        std::string kind = step.is_object() ? step.value("do", std::string()) : std::string();
        if (!StepKinds().count(kind)) {
            error = path + ": step " + std::to_string(i + 1) + " has an unknown \"do\": \"" + kind + "\"";
            return false;
        }
    }
    return true;
}

int RunScenarioFile(const CommandLine& options, const std::string& path) {
    json scenario;
    std::string error;
    if (!LoadScenario(path, scenario, error)) {
        std::fprintf(stderr, "stagewalker: %s\n", error.c_str());
        return 66;
    }
    CommandLine run = options;
    run.headless = true;
    run.frames.reset();
    run.test.clear();
    run.screenshot.clear();  // a run ends after its last step, before any frame could be kept
    std::string temporary;
    if (run.dataDir.empty()) {
        // A fresh data folder: a scenario starts from a first start unless told otherwise.
        std::string pattern = (fs::temp_directory_path() / "stagewalker-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "stagewalker: no temporary data folder could be made\n");
            return 73;
        }
        temporary = run.dataDir = pattern;
    }
    if (scenario.contains("scene") && run.scene.empty()) run.scene = scenario["scene"].get<std::string>();

    ScriptedPlatform platform;
    const json& steps = scenario["steps"];
    size_t index = 0;
    int64_t stepFrame = 0;
    glm::vec2 scratch{0.f};
    GameDriver driver;
    driver.platform = &platform;
    for (const json& step : steps) driver.draws = driver.draws || step["do"] == "screenshot";
    driver.started = [&](engine::Engine&) {
        engine::Input::Reset();
        if (scenario.contains("settings")) ApplySettings(scenario["settings"]);
    };
    driver.beforeFrame = [&](engine::Engine& engine, int64_t frame) {
        // A step that passes at once lets the next one start in the same frame.
        while (index < steps.size()) {
            const json& step = steps[index];
            StepContext context{engine, platform, step, stepFrame, {}, scratch};
            StepState state = StepKinds().at(step["do"].get<std::string>())(context);
            scratch = context.point;
            if (!context.failure.empty()) {
                std::fprintf(stderr, "stagewalker: %s: step %zu (%s) failed at frame %lld in scene \"%s\": %s\n",
                             path.c_str(), index + 1, step["do"].get<std::string>().c_str(), static_cast<long long>(frame),
                             engine.Scenes().ActiveSceneName().c_str(), context.failure.c_str());
                driver.exitCode = 1;
                return false;
            }
            if (state == StepState::Running) {
                ++stepFrame;
                return true;
            }
            ++index;
            stepFrame = 0;
            if (state == StepState::Done) return true;
        }
        return false;
    };
    int code = RunGame(run, &driver);
    if (code == 0) std::printf("%s: %zu steps passed\n", path.c_str(), steps.size());
    if (!temporary.empty()) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    }
    return code;
}

}  // namespace

std::string ScenarioFolder() { return STAGEWALKER_SCENARIOS_DIR; }

std::vector<std::string> ListScenarios() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(ScenarioFolder(), ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScenarioPath(const std::string& nameOrPath) {
    if (nameOrPath.find('/') != std::string::npos || fs::path(nameOrPath).extension() == ".json") return nameOrPath;
    return (fs::path(ScenarioFolder()) / (nameOrPath + ".json")).string();
}

int RunScenarioCommand(const CommandLine& options) {
    if (options.test == "list") {
        for (const std::string& name : ListScenarios()) std::printf("%s\n", name.c_str());
        return 0;
    }
    return RunScenarioFile(options, ScenarioPath(options.test));
}

}  // namespace app
