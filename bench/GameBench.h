#pragma once
// What the benchmarks that play the real game share: a private data folder, the engine set up
// as the game sets it up, a scene loaded to the end of its first frame, and the game binary
// run as a child process.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace bench_game {

// Points the data and settings folders at a fresh temporary folder made once per `name` (the
// scenes read and write the save there).
void UseTempDataDir(const std::string& name);
// The systems of the game's loop, the outside-service stand-ins and the three scenes, then
// `scene` loaded and `frames` frames run.
void StartGame(engine::Engine& engine, const std::string& scene, int frames);
// Loads `scene` and runs frames until it is the active scene and its first frame has run;
// returns the frames it took.
int LoadAndRunFirstFrame(engine::Engine& engine, const std::string& scene);

// One benchmark's game: the log quiet, the data folder of `folder`, a fresh event bus and an
// engine; on the way out its scenes are unloaded (and the templates cleared, when asked) and
// the bus emptied again, so the next benchmark starts clean.
class GameSession {
public:
    explicit GameSession(const std::string& folder);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    engine::Engine& Engine() { return *m_Engine; }
    // StartGame on this session's engine.
    void Start(const std::string& scene, int frames) { StartGame(*m_Engine, scene, frames); }
    bool clearTemplates = false;

private:
    std::unique_ptr<engine::Engine> m_Engine;
};

// The game binary with `args`, SDL on its dummy video and audio drivers. `watch` sees each line
// it writes (stdout and stderr); `lineSeconds` is when the first line containing `mark` came,
// counted from the start (negative when none did).
struct ChildRun {
    int exitCode = -1;
    double seconds = 0;      // start to exit
    double markSeconds = -1; // start to the first line holding the mark
    long peakResidentKb = 0; // the largest resident set of the process and its children
    std::vector<std::string> lines;
};
ChildRun RunGameBinary(const std::vector<std::string>& args, const std::string& mark = {});
// A fresh temporary folder (for --data-dir); the caller removes it with RemoveFolder.
std::string MakeTempFolder();
void RemoveFolder(const std::string& path);

}  // namespace bench_game
