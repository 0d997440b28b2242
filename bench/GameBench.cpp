/*
 * Sets up and tears down the real game for benchmarks, either inside this process or as a child.
 * In process, a session quiets the log, redirects the data folders and empties the event bus
 * before it creates the engine; systems and scenes are then registered ahead of the first load,
 * and frames advance by a fixed 1/60 s. The child route sends both output streams through one
 * pipe, reads it to the end and then collects the exit status and resource usage.
 */
#include "bench/GameBench.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/StandardSystems.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/services/ServiceSystems.h"
#include "foundation/EventManager.h"
#include "lobby/GameScenes.h"

extern char** environ;

namespace bench_game {

std::string MakeTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stagewalker-bench-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string("/tmp");
}

void RemoveFolder(const std::string& path) {
    std::error_code ignored;
    // MakeTempFolder falls back to the shared /tmp when mkdtemp fails, so that path must not be
    // deleted; removal errors go into the ignored code instead of throwing.
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
}

void UseTempDataDir(const std::string& name) {
    static std::map<std::string, std::string> folders;
    auto found = folders.find(name);
    // The map lives as long as the process, so a second session with the same name finds the files
    // the first one left.
    if (found == folders.end()) found = folders.emplace(name, MakeTempFolder()).first;
    const std::string& dir = found->second;
    engine::Files::OverrideDirs(dir, dir + "/config");
    engine::Files::EnsureDir(engine::Files::DataDir());
    engine::Files::EnsureDir(engine::Files::ConfigDir());
    engine::Settings::Reload();
}

void StartGame(engine::Engine& engine, const std::string& scene, int frames) {
    engine::AddStandardSystems(engine);
    engine::AddServiceSystems(engine);
    RegisterGameScenes(engine);
    engine.Scenes().LoadScene(scene);
    for (int i = 0; i < frames; ++i) engine.Step(1.f / 60.f);
}

GameSession::GameSession(const std::string& folder) {
    engine::Log::SetConsole(false);
    UseTempDataDir(folder);
    EventManager::ResetForTests();
    m_Engine = std::make_unique<engine::Engine>();
}

GameSession::~GameSession() {
    // Unloading needs a live engine, so it precedes the reset; the bus is emptied last, once the
    // engine's own teardown is over.
    m_Engine->Scenes().UnloadAll(*m_Engine);
    if (clearTemplates) engine::TemplateRegistry::Instance().Clear();
    m_Engine.reset();
    EventManager::ResetForTests();
}

int LoadAndRunFirstFrame(engine::Engine& engine, const std::string& scene) {
    engine.Scenes().LoadScene(scene);
    int frames = 0;
    // The new scene is built and made live at the end of a frame; the next one is its first.
    while (engine.Scenes().Loading() || engine.Scenes().ActiveSceneName() != scene) {
        engine.Step(1.f / 60.f);
        // Gives up on the 601st step and returns 601, so a scene that does not go live cannot hang
        // the benchmark.
        if (++frames > 600) return frames;
    }
    engine.Step(1.f / 60.f);
    return frames + 1;
}

ChildRun RunGameBinary(const std::vector<std::string>& args, const std::string& mark) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        // Inherited driver settings are dropped first, so the dummy entries added below are the
        // only ones the child sees.
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("SDL_AUDIODRIVER=", 0) != 0) env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp, argv;
    // These pointers lead into the strings' own buffers, so env and all must not change until
    // posix_spawn has returned.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string binary = STAGEWALKER_GAME_BINARY;
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    const auto began = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(); };
    pid_t child = 0;
    int spawned = posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or read would not see end of file after the child exits.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    std::string pending;
    char buffer[4096];
    // Draining before wait4 keeps a talkative child from blocking on a full pipe. A read that ends
    // mid-line leaves its tail in pending for the next one to complete.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            run.lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            if (run.markSeconds < 0 && !mark.empty() && run.lines.back().find(mark) != std::string::npos)
                run.markSeconds = since();
        }
    }
    if (!pending.empty()) run.lines.push_back(pending);
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) == child) {
        run.seconds = since();
        // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL, 9,
        // gives 137.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.peakResidentKb = usage.ru_maxrss;
    }
    return run;
}

}  // namespace bench_game
