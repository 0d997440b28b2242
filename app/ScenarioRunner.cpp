#include "app/ScenarioRunner.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/SaveRows.h"
#include "app/SceneTypeIndex.h"
#include "app/ScenarioSteps.h"
#include "engine/db/TableDatabase.h"
#include "foundation/EventManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Graphics.h"
#include "engine/platform/Settings.h"

namespace app {
namespace {

// The largest resident set of this process since it began (VmHWM). Not the rusage figure: on
// Linux a process started from a large one reports that one's size as its own peak.
long OwnPeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

namespace fs = std::filesystem;
using json = nlohmann::json;

// Where the scenario's clock starts unless it says ("clock", seconds since 1970): a fixed
// moment, so a play-through is the same whenever it runs.
constexpr double kDefaultClock = 1780315200;  // 2026-06-01 12:00 UTC

// Settings the scenario starts from, written before the first scene loads.
void ApplySettings(const json& settings) {
    for (auto& [key, value] : settings.items()) {
        if (value.is_string()) engine::Settings::SetString(key, value.get<std::string>());
        else if (value.is_number_integer()) engine::Settings::SetInt(key, value.get<int>());
        else if (value.is_number()) engine::Settings::SetFloat(key, value.get<float>());
    }
}

// "files": texts the data folder holds before the first start (a damaged save, say), by a
// path inside the folder.
bool WriteScenarioFiles(const json& scenario, const std::string& dataDir, std::string& error) {
    if (!scenario.contains("files")) return true;
    for (auto& [name, text] : scenario["files"].items()) {
        fs::path relative(name);
        bool inside = !relative.empty() && relative.is_relative();
        for (const auto& part : relative) inside = inside && part != "..";
        if (!inside || !text.is_string()) {
            error = "the file \"" + name + "\" is not a text inside the data folder";
            return false;
        }
        fs::path target = fs::path(dataDir) / relative;
        std::error_code ignored;
        fs::create_directories(target.parent_path(), ignored);
        std::ofstream(target, std::ios::binary) << text.get<std::string>();
    }
    return true;
}

bool TakesScreenshots(const json& scenario) {
    for (const json& step : scenario["steps"])
        if (step.value("do", std::string()) == "screenshot") return true;
    return false;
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
        std::string why;
        if (!CheckStep(out["steps"][i], why)) {
            error = path + ": step " + std::to_string(i + 1) + " " + why;
            return false;
        }
    }
    return true;
}

// The scenario's own run fields, unless the command line gave them: "scene" to start in,
// "seed" for the draws a play-through relies on (a box's items), "stage" ("M.N", opening that
// minor stage straight away as --stage does) and "clock" (seconds since 1970). False, told on
// stderr, for a field of the wrong form.
bool ReadRunFields(const json& scenario, const std::string& path, CommandLine& run, double& clock) {
    auto refuse = [&path](const char* why) {
        std::fprintf(stderr, "stagewalker: %s: %s\n", path.c_str(), why);
        return false;
    };
    if (scenario.contains("scene") && run.scene.empty()) {
        if (!scenario["scene"].is_string()) return refuse("\"scene\" needs a scene name");
        run.scene = scenario["scene"].get<std::string>();
    }
    if (scenario.contains("seed") && !run.seed) {
        if (!scenario["seed"].is_number_unsigned()) return refuse("\"seed\" needs a whole number >= 0");
        run.seed = scenario["seed"].get<uint64_t>();
    }
    if (scenario.contains("stage") && !run.stage) {
        CommandLine::StageTest stage;
        if (!scenario["stage"].is_string() || !ParseStageArgument(scenario["stage"].get<std::string>(), stage))
            return refuse("\"stage\" needs MAJOR.MINOR");
        run.stage = stage;
    }
    if (scenario.contains("clock")) {
        if (!scenario["clock"].is_number()) return refuse("\"clock\" needs seconds since 1970");
        clock = scenario["clock"].get<double>();
    }
    return true;
}

// The fresh data folder of a play-through, removed however the run ends in this process (a
// game process forked from it leaves through std::exit, which leaves it to the parent).
struct TemporaryFolder {
    std::string path;
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        if (path.empty()) return;
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// Where a process of the play-through left off: the next step and the clock, whether a fresh
// process goes on from there, and how many frames this one played.
struct Resume {
    size_t step = 0;
    double clock = kDefaultClock;
    bool killed = false;
    bool restart = false;
    int64_t frames = 0;
    json keptTexts = json::object();    // the screen texts "keep_texts" kept, by name
    json keptNumbers = json::object();  // the numbers "keep_number" kept, by name
};

void WriteResume(int fd, const Resume& resume) {
    if (fd < 0) return;  // played in this process: nobody to tell
    std::string line = json{{"step", resume.step},
                            {"clock", resume.clock},
                            {"killed", resume.killed},
                            {"restart", resume.restart},
                            {"frames", resume.frames},
                            {"kept_texts", resume.keptTexts},
                            {"kept_numbers", resume.keptNumbers}}
                           .dump();
    const char* p = line.data();
    size_t left = line.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// One process of the play-through: the game from `from.step` on, until the last step, a
// failure or a restart (then `resumeFd` learns where to go on).
int PlayProcess(const CommandLine& run, const json& scenario, const std::string& path, const Resume& from, int resumeFd,
                const std::string& endShot, const std::string& saveDump) {
    ScenarioSession session;
    session.dataDir = run.dataDir;
    for (auto& [name, texts] : from.keptTexts.items()) session.keptTexts[name] = texts;
    for (auto& [name, number] : from.keptNumbers.items())
        if (number.is_number()) session.keptNumbers[name] = number.get<double>();
    session.clock = std::make_shared<engine::FakeClock>(from.clock);
    engine::Clock::Set(session.clock);
    EventManager::Instance().SetBroadcastObserver([&session](std::string_view key) {
        auto found = session.eventCounts.find(key);
        if (found == session.eventCounts.end()) found = session.eventCounts.emplace(std::string(key), 0).first;
        ++found->second;
        session.eventLast[found->first] = ++session.eventNumber;
    });

    const json& steps = scenario["steps"];
    size_t index = from.step;
    int64_t stepFrame = 0;
    int64_t framesPlayed = 0;
    struct {
        int phase = 0;
        glm::vec2 point{0.f};
        int64_t mark = 0;
        int attempt = 0;
        ButtonTap tap;
    } scratch;
    GameDriver driver;
    driver.platform = &session.platform;
    bool ending = false;
    driver.draws = !endShot.empty() || TakesScreenshots(scenario);
    driver.started = [&](engine::Engine& engine) {
        engine.afterRender = [&session, &engine] {
            if (session.pendingShot.empty()) return;
            engine::Graphics* graphics = engine.GetGraphics();
            if (!graphics) return;
            std::error_code ignored;
            fs::path shot(session.pendingShot);
            if (shot.has_parent_path()) fs::create_directories(shot.parent_path(), ignored);
            session.shotFailed = !graphics->SaveScreenshot(session.pendingShot);
            session.pendingShot.clear();
        };
        engine::Input::Reset();
        if (from.step == 0 && scenario.contains("settings")) ApplySettings(scenario["settings"]);
    };
    // --screenshot: the screen as the play-through ends (passed or failed), one frame later.
    auto endWithShot = [&]() {
        if (endShot.empty() || ending) return false;
        ending = true;
        session.pendingShot = endShot;
        return true;
    };
    auto playFrame = [&](engine::Engine& engine, int64_t frame) {
        framesPlayed = frame;  // the frames already run
        if (ending) return false;
        if (frame > 0) session.clock->Advance(1.0 / 60.0);
        if (engine::Scene* scene = engine.Scenes().ActiveScene()) Lookups().Update(*scene);
        // A step that passes at once lets the next one start in the same frame.
        while (index < steps.size()) {
            const json& step = steps[index];
            StepContext context{engine, session, step, stepFrame, {}, scratch.phase, scratch.point, scratch.mark, scratch.attempt, scratch.tap};
            StepState state = StepKinds().at(step["do"].get<std::string>())(context);
            scratch.phase = context.phase;
            scratch.point = context.point;
            scratch.mark = context.mark;
            scratch.attempt = context.attempt;
            scratch.tap = context.tap;
            if (!context.failure.empty()) {
                std::fprintf(stderr, "stagewalker: %s: step %zu (%s) failed at frame %lld in scene \"%s\": %s\n",
                             path.c_str(), index + 1, step["do"].get<std::string>().c_str(), static_cast<long long>(frame),
                             engine.Scenes().ActiveSceneName().c_str(), context.failure.c_str());
                driver.exitCode = 1;
                return endWithShot();
            }
            if (state == StepState::Running) {
                ++stepFrame;
                return true;
            }
            ++index;
            stepFrame = 0;
            scratch.phase = 0;
            scratch.point = glm::vec2(0.f);
            scratch.mark = 0;
            scratch.attempt = 0;
            scratch.tap = {};
            session.previousStepBegan = session.stepBegan;
            session.stepBegan = session.eventNumber;
            if (session.restart) {
                json kept = json::object();
                for (auto& [name, texts] : session.keptTexts) kept[name] = texts;
                json numbers = json::object();
                for (auto& [name, number] : session.keptNumbers) numbers[name] = number;
                WriteResume(resumeFd, {index, session.clock->UtcNow(), session.killed, true, framesPlayed, kept, numbers});
                // A kill ends the process where it stands: no quit, no save on the way out.
                if (session.killed) raise(SIGKILL);
                return false;
            }
            if (state == StepState::Done) return true;
        }
        return endWithShot();
    };
    driver.beforeFrame = [&](engine::Engine& engine, int64_t frame) {
        bool goOn = playFrame(engine, frame);
        if (goOn) framesPlayed = frame + 1;
        // Only a frame that is kept is drawn: the software renderer would slow the run down.
        engine.renderEnabled = !session.pendingShot.empty();
        return goOn;
    };
    int code = RunGame(run, &driver);
    if (!session.restart) WriteResume(resumeFd, {index, session.clock->UtcNow(), false, false, framesPlayed});
    // The last process writes the saved tables, for comparing two play-throughs.
    if (code == 0 && !session.restart && !saveDump.empty()) {
        std::ofstream out(saveDump, std::ios::binary);
        out << SavedTablesJson(engine::TableDatabase::Instance()).dump(1) << "\n";
        if (!out) {
            std::fprintf(stderr, "stagewalker: the save dump %s was not written\n", saveDump.c_str());
            code = 1;
        }
    }
    EventManager::Instance().SetBroadcastObserver(nullptr);
    engine::Clock::Set(nullptr);
    return code;
}

int RunScenarioFile(const CommandLine& options, const std::string& path, bool inThisProcess) {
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
    run.screenshot.clear();  // taken by the play-through itself as it ends
    double clock = kDefaultClock;
    if (!ReadRunFields(scenario, path, run, clock)) return 66;
    TemporaryFolder temporary;
    if (run.dataDir.empty()) {
        // A fresh data folder: a scenario starts from a first start unless told otherwise.
        std::string pattern = (fs::temp_directory_path() / "stagewalker-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "stagewalker: no temporary data folder could be made\n");
            return 73;
        }
        temporary.path = run.dataDir = pattern;
    }
    if (!WriteScenarioFiles(scenario, run.dataDir, error)) {
        std::fprintf(stderr, "stagewalker: %s: %s\n", path.c_str(), error.c_str());
        return 66;
    }

    Resume resume;
    resume.clock = clock;
    if (inThisProcess) {
        int code = 66;
        bool restarts = false;
        for (const json& step : scenario["steps"]) restarts = restarts || step.value("do", std::string()) == "restart";
        if (restarts) std::fprintf(stderr, "stagewalker: %s: a play-through in one process cannot restart\n", path.c_str());
        else code = PlayProcess(run, scenario, path, resume, -1, options.screenshot, options.saveDump);
        return code;
    }

    // Each process of the play-through is a child of this one, which never starts the game
    // itself: a "restart" really begins with a fresh process on the same data folder.
    int code = 0;
    int64_t frames = 0;
    long peakKb = 0;
    const auto began = std::chrono::steady_clock::now();
    for (;;) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::fprintf(stderr, "stagewalker: no pipe to the game process\n");
            code = 70;
            break;
        }
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            int childCode = PlayProcess(run, scenario, path, resume, fds[1], options.screenshot, options.saveDump);
            close(fds[1]);
            std::exit(childCode);
        }
        close(fds[1]);
        std::string report;
        char buffer[256];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child) {
            std::fprintf(stderr, "stagewalker: the game process could not be started\n");
            code = 70;
            break;
        }
        json next = json::parse(report, nullptr, false);
        bool reported = !report.empty() && !next.is_discarded();
        bool killedOnPurpose = reported && next.value("killed", false) && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (WIFSIGNALED(status) && !killedOnPurpose) {
            std::fprintf(stderr, "stagewalker: %s: the game process ended by signal %d\n", path.c_str(), WTERMSIG(status));
            code = 1;
            break;
        }
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
        peakKb = std::max(peakKb, static_cast<long>(usage.ru_maxrss));
        if (reported) frames += next.value("frames", int64_t{0});
        if (code != 0 || !reported || !next.value("restart", false)) break;
        resume.step = next.value("step", size_t{0});
        resume.clock = next.value("clock", resume.clock);
        resume.keptTexts = next.value("kept_texts", json::object());
        resume.keptNumbers = next.value("kept_numbers", json::object());
    }
    if (code == 0) {
        // How fast the game simulates, for the benchmarks and whoever writes a long scenario.
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        const double played = static_cast<double>(frames) / 60.0;
        peakKb = std::max(peakKb, OwnPeakResidentKb());
        std::printf("%s: %zu steps passed, %lld frames (%.0f s of play) in %.2f s, %.0fx real time, peak memory %.1f MB\n",
                    path.c_str(), scenario["steps"].size(), static_cast<long long>(frames), played, wall,
                    wall > 0 ? played / wall : 0.0, static_cast<double>(peakKb) / 1024.0);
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
    return RunScenarioFile(options, ScenarioPath(options.test), false);
}

int PlayScenarioInThisProcess(const CommandLine& options, const std::string& nameOrPath) {
    return RunScenarioFile(options, ScenarioPath(nameOrPath), true);
}

}  // namespace app
