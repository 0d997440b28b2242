#pragma once
// A subsystem plugged into the frame loop (physics, tweens, animation, navigation, canvas,
// audio...). Hooks that a system does not need stay empty. Systems run in `Order()` within
// each step; the orders below fix the documented frame order.
namespace engine {

class Scene;
class Graphics;
union PlatformEventData;

namespace SystemOrder {
constexpr int Input = 0;
constexpr int Physics = 100;
constexpr int Tweens = 200;
constexpr int Animation = 300;
constexpr int Navigation = 400;
constexpr int Audio = 500;
constexpr int World = 600;   // world rendering
constexpr int Canvas = 700;  // UI canvas, drawn over the world
constexpr int Overlay = 800;
}  // namespace SystemOrder

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const = 0;
    virtual const char* SystemName() const = 0;
    // Step 1: after platform events were read (input state is fresh).
    virtual void BeginFrame() {}
    // Step 3, once per fixed step, after every component's PhysicsTick.
    virtual void FixedStep(float dt) { (void)dt; }
    // Step 5: tweens, animation, navigation, in order.
    virtual void AfterTick() {}
    // Step 7 (skipped when headless).
    virtual void Render(Graphics& graphics) { (void)graphics; }
    // Step 8, last: after scene loads and deferred destroys (a system added during this frame
    // gets it too, so work it was added for is not a frame late).
    virtual void EndOfFrame() {}
    // The game goes to the background (true; quit does it too) or comes back (false), after
    // every component heard it.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Before the objects of `scene` get their removal hooks.
    virtual void OnSceneUnloading(Scene& scene) { (void)scene; }
};

}  // namespace engine
