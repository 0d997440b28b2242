#pragma once
// Writes the save once at the end of a frame in which the database changed, instead of once per
// change: a battle that picks up fifty coins in a second writes at most once a frame. It also
// writes at once when the game goes to the background or quits, and when the engine goes.
#include "engine/core/EngineSystem.h"

class DeferredSaveSystem : public engine::EngineSystem {
public:
    ~DeferredSaveSystem() override;
    int Order() const override { return engine::SystemOrder::Overlay + 90; }
    const char* SystemName() const override { return "DeferredSave"; }
    void EndOfFrame() override;
    void OnApplicationPause(bool paused) override;
    // A scene that goes takes nothing unsaved with it.
    void OnSceneUnloading(engine::Scene& scene) override;
};
