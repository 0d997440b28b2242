/*
 * Sets up the engine's systems in one call, adding those that are absent. Graphics must be
 * attached to the engine beforehand, or the two drawing systems are left out.
 */
#include "engine/StandardSystems.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/fx/FxSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/WorldRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void AddStandardSystems(Engine& engine) {
    PhysicsSystem::Of(engine);
    NavigationSystem::Of(engine);
    TweenSystem::Ensure(engine);
    AnimationSystem::Ensure(engine);
    FxSystem::Ensure(engine);
    // The check comes first so that no sound device is opened when a backend is already there.
    if (!engine.GetSystem<AudioSystem>())
        engine.AddSystem<AudioSystem>(engine.Headless() ? nullptr : AudioSystem::OpenDeviceOrNull());
    UiSystem::Ensure(engine);
    // Drawing needs a surface; headless runs without one skip it (and the font library's start).
    if (engine.GetGraphics()) {
        WorldRenderer::Ensure(engine);
        CanvasRenderer::Ensure(engine);
    }
}

}  // namespace engine
