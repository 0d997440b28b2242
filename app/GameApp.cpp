#include "app/GameApp.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "engine/StandardSystems.h"
#include "engine/assets/TemplateRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Graphics.h"
#include "engine/services/ServiceSystems.h"
#include "battle/InGameScene.h"
#include "engine/assets/TemplateRegistry.h"
#include "battle/stage/StageEnemy.h"
#include "battle/stage/StageTuning.h"
#include "foundation/ScreenNotices.h"
#include "lobby/GameScenes.h"

namespace app {

bool CheckStageArgument(const CommandLine& options, std::string& error) {
    if (!options.stage) return true;
    const CommandLine::StageTest& s = *options.stage;
    std::string name = std::to_string(s.major) + "." + std::to_string(s.minor) + (s.legend ? "L" : "");
    if (s.major == 0) {
        // The tutorial's steps are counted by its scene, not the tuning.
        if (s.minor <= StageEnemy::MAX_STAGE && !s.legend) return true;
        error = "--stage " + name + ": the tutorial stage has no such step";
        return false;
    }
    int total = StageTuning::TotalStage(s.major, s.legend);
    if (total < 0) {
        error = "--stage " + name + ": the tuning has no major stage " + std::to_string(s.major) +
                (s.legend ? " in legend mode" : "") + " (1-" + std::to_string(StageTuning::MajorStageCount(s.legend)) + ")";
        return false;
    }
    if (s.minor > total) {
        error = "--stage " + name + ": major stage " + std::to_string(s.major) + " has minor stages 0-" + std::to_string(total);
        return false;
    }
    return true;
}

namespace {

// The exit status for an output folder that cannot be made (as sysexits' EX_CANTCREAT).
constexpr int kExitCannotCreate = 73;

// A folder can be written when a file can be put into it and taken out again.
bool FolderIsWritable(const std::string& dir) {
    if (!engine::Files::EnsureDir(dir)) return false;
    const std::string probe = dir + "/.write-check";
    if (!engine::Files::WriteAtomic(probe, std::string())) return false;
    engine::Files::Remove(probe);
    return true;
}

}  // namespace

std::optional<uint64_t> GameSeed(const CommandLine& options, bool scripted) {
    if (options.seed) return options.seed;
    if (scripted) return std::nullopt;
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

int RunGame(const CommandLine& options, GameDriver* driver) {
    using namespace engine;
    // The data folder and the seed reach the game through the engine's options.
    EngineOptions engineOptions;
    engineOptions.headless = options.headless;
    engineOptions.dataDir = options.dataDir;
    engineOptions.seed = GameSeed(options, driver != nullptr);
    Engine engine(engineOptions);
    // Playing on without a place to keep the save would lose the player's progress unseen, so a
    // data or settings folder that cannot be made or written ends the start with a plain message.
    for (const std::string& dir : {Files::DataDir(), Files::ConfigDir()}) {
        if (!FolderIsWritable(dir)) {
            Log::Error("The folder {0} cannot be created or written, so nothing could be saved", dir);
            std::fprintf(stderr,
                         "stagewalker: the folder %s cannot be created or written, so the game could not save.\n"
                         "Make it writable, or choose another folder with --data-dir DIR.\n",
                         dir.c_str());
            return kExitCannotCreate;
        }
    }
    Log::SetFile(Files::DataPath("stagewalker.log"));
    if (engineOptions.seed) Log::Info("Random seed {0} (--seed {0} starts the same way)", std::to_string(*engineOptions.seed));
    Settings::Reload();
    // Nothing can be shown yet: the first screen with a toast tells the player.
    if (!Settings::DamagedFileKeptAs().empty())
        ScreenNotices::TellOnFirstScreen("UI_NOTICE_SETTINGS_DAMAGED", Settings::DamagedFileKeptAs());

    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "stagewalker: SDL could not start: %s\n", SDL_GetError());
        Log::SetFile("");
        return 1;
    }

    // Headless runs draw nothing, unless a screenshot is asked for: then an offscreen surface.
    std::unique_ptr<Graphics> graphics;
    bool wantGraphics = !options.headless || !options.screenshot.empty() || (driver && driver->draws);
    if (wantGraphics) {
        graphics = std::make_unique<Graphics>();
        GraphicsOptions go;
        go.offscreen = options.headless;
        std::string error;
        if (!graphics->Open(go, error)) {
            std::fprintf(stderr,
                         "stagewalker: no window could be opened (%s).\n"
                         "Without a display, run headless:  ./run -- --headless --frames 600\n"
                         "or under a virtual display:        xvfb-run -a ./run\n",
                         error.c_str());
            SDL_Quit();
            return 2;
        }
        engine.SetGraphics(graphics.get());
    }
    SdlPlatform platform(graphics.get());
    engine.SetPlatform(driver && driver->platform ? driver->platform : &platform);
    // Every system before the first frame: sound through SDL2_mixer in a window (silent headless
    // and on machines without a device), tweens, the interface, and drawing when there is a surface.
    AddStandardSystems(engine);
    AudioSystem& audio = *engine.GetSystem<AudioSystem>();
    // The desktop stand-ins of the outside services: the advert overlay and due notifications.
    AddServiceSystems(engine);

    RegisterGameScenes(engine);
    std::string first = options.scene.empty() ? "0.Splash" : options.scene;
    if (options.stage) {
        first = "2.InGame";
        SetInGameStageTest(options.stage->major, options.stage->minor, options.stage->legend);
    }
    if (driver && driver->started) driver->started(engine);
    if (!engine.Scenes().LoadScene(first)) {
        std::fprintf(stderr, "stagewalker: unknown scene '%s'\n", first.c_str());
        audio.Shutdown();
        SDL_Quit();
        return 1;
    }

    const float frameDt = 1.f / 60.f;
    int64_t frame = 0;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    bool screenshotTaken = false;
    bool firstFrameTold = false;
    while (!engine.QuitRequested()) {
        bool lastFrame = options.frames && frame + 1 >= *options.frames;
        if (lastFrame && !options.screenshot.empty() && graphics) {
            engine.afterRender = [&] { screenshotTaken = graphics->SaveScreenshot(options.screenshot); };
        }
        float dt = frameDt;
        if (!options.headless) {
            uint64_t now = SDL_GetPerformanceCounter();
            dt = static_cast<float>((now - last) / freq);
            last = now;
            if (frame == 0) dt = frameDt;
        }
        if (driver && driver->beforeFrame && !driver->beforeFrame(engine, frame)) break;
        if (!options.frames || frame < *options.frames) engine.Step(dt);
        // Start-up time is measured to this line (the benchmarks watch for it).
        if (!firstFrameTold && graphics && engine.renderEnabled) {
            firstFrameTold = true;
            Log::Info("First frame drawn");
        }
        ++frame;
        if (options.frames && frame >= *options.frames) break;
        if (!options.headless) {
            // Pace to the target frame rate (vsync may already do it).
            int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
            double spent = (SDL_GetPerformanceCounter() - last) / freq;
            double budget = 1.0 / fps;
            if (spent < budget) SDL_Delay(static_cast<uint32_t>((budget - spent) * 1000.0));
        }
    }
    if (engine.QuitRequested()) Log::Info("Quit");
    int code = driver ? driver->exitCode : 0;
    if (!options.screenshot.empty() && !screenshotTaken) {
        std::fprintf(stderr, "stagewalker: the screenshot %s was not written\n", options.screenshot.c_str());
        code = 1;
    }
    engine.afterRender = nullptr;
    engine.Scenes().UnloadAll(engine);
    // Templates are objects too: free them while the object table still exists, not in the
    // static destruction after it.
    TemplateRegistry::Instance().Clear();
    engine.SetGraphics(nullptr);
    graphics.reset();
    audio.Shutdown();
    SDL_Quit();
    Log::SetFile("");
    return code;
}

}  // namespace app
