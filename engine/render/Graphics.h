#pragma once
// The drawing surface: an SDL window with its renderer, or an offscreen software surface (for
// screenshots without a display). Everything draws in canvas units: 1080 wide, the height
// following the drawing area's aspect, origin top-left in SDL terms. The drawing area keeps the
// portrait shape: a window wider than 9:16 (or taller) gets bars at the sides (or above and
// below), so a resized window shows the same layout, letterboxed.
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
    // The drawing area in pixels (inside the bars), and where it sits in the whole output.
    int PixelWidth() const { return m_PixelWidth; }
    int PixelHeight() const { return m_PixelHeight; }
    int AreaX() const { return m_AreaX; }
    int AreaY() const { return m_AreaY; }
    int OutputWidth() const { return m_OutputWidth; }
    int OutputHeight() const { return m_OutputHeight; }
    // The largest portrait (9:16) area centred in an output of that size.
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    static Area PortraitArea(int outputWidth, int outputHeight);
    // Canvas units per pixel and the canvas height for the current aspect.
    float CanvasScale() const { return m_PixelWidth / kReferenceWidth; }
    float CanvasHeight() const { return m_PixelHeight / CanvasScale(); }

    void BeginFrame();  // clears to the background colour
    void Present();
    // PNG of what was drawn this frame (read before presenting).
    bool SaveScreenshot(const std::string& path);
    void OnResize(int pixelWidth, int pixelHeight);

private:
    // Reads the output size and puts the drawing area (the renderer's viewport) in its middle.
    void PlaceArea();
    SDL_Window* m_Window = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Surface* m_Surface = nullptr;
    int m_PixelWidth = 0;
    int m_PixelHeight = 0;
    int m_AreaX = 0, m_AreaY = 0;
    int m_OutputWidth = 0, m_OutputHeight = 0;
};

}  // namespace engine
