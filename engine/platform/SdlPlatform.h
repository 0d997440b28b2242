#pragma once
// Reads SDL's events each frame: pointer and keys into Input, window focus loss and minimize
// as an application pause, the close button as a quit (which pauses first, so it saves).
#include "engine/core/Engine.h"

namespace engine {

class Graphics;

class SdlPlatform : public PlatformEvents {
public:
    explicit SdlPlatform(Graphics* graphics) : m_Graphics(graphics) {}
    void Poll(Engine& engine) override;

private:
    void SetPaused(Engine& engine, bool paused);
    Graphics* m_Graphics;
    bool m_Paused = false;
};

}  // namespace engine
