#pragma once
// The drawing surface: an SDL window with its renderer, or an offscreen software surface (for
// screenshots without a display). Everything draws in canvas units: 1080 wide, the height
// following the window's aspect (1920 for the portrait reference), origin top-left in SDL terms.
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

struct GraphicsOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    bool offscreen = false;  // no window: a software surface of windowWidth x windowHeight
    std::string title = "Stagewalker";
};

class Graphics {
public:
    static constexpr float kReferenceWidth = 1080.f;
    static constexpr float kReferenceHeight = 1920.f;

    Graphics() = default;
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // False (with a message in `error`) when no window or renderer could be made.
    bool Open(const GraphicsOptions& options, std::string& error);
    void Close();

    SDL_Renderer* Renderer() const { return m_Renderer; }
    SDL_Window* Window() const { return m_Window; }
    int PixelWidth() const { return m_PixelWidth; }
    int PixelHeight() const { return m_PixelHeight; }
    // Canvas units per pixel and the canvas height for the current aspect.
    float CanvasScale() const { return m_PixelWidth / kReferenceWidth; }
    float CanvasHeight() const { return m_PixelHeight / CanvasScale(); }

    void BeginFrame();  // clears to the background colour
    void Present();
    // PNG of what was drawn this frame (read before presenting).
    bool SaveScreenshot(const std::string& path);
    void OnResize(int pixelWidth, int pixelHeight);

private:
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Surface = nullptr;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
};

}  // namespace engine
