/*
 * Sets up an SDL renderer over a window or an in-memory surface and keeps its viewport on a
 * centred 9:16 area. Open must succeed before anything is drawn: it ends in PlaceArea, which
 * measures the output, and OnResize measures it again. A frame goes from BeginFrame through the
 * callers' drawing to Present, with SaveScreenshot called before Present.
 */
#include "engine/render/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/PngWrite.h"

namespace engine {

Graphics::~Graphics() { Close(); }

bool Graphics::Open(const GraphicsOptions& options, std::string& error) {
    // Opening again destroys the earlier window and renderer, so pointers taken from Renderer() or
    // Window() before this are dead.
    Close();
    if (options.offscreen) {
        m_Surface = SDL_CreateRGBSurfaceWithFormat(0, options.windowWidth, options.windowHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!m_Surface) {
            error = SDL_GetError();
            return false;
        }
        m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    } else {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return false;
        }
        m_Window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.windowWidth, options.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!m_Window) {
            error = SDL_GetError();
            return false;
        }
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The fallback asks for no vsync, so frames may then run unpaced.
        if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_Renderer) {
        error = SDL_GetError();
        // The message is copied first; Close then frees the window or surface already made.
        Close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
    PlaceArea();
    return true;
}

// An output of 1920 x 1080 is too wide: the height stays 1080, the width is 1080 * 0.5625 = 607.5,
// rounded to 608, and x is (1920 - 608) / 2 = 656. An empty output gives an all-zero area.
Graphics::Area Graphics::PortraitArea(int outputWidth, int outputHeight) {
    Area a;
    if (outputWidth <= 0 || outputHeight <= 0) return a;
    const double aspect = kReferenceWidth / kReferenceHeight;
    // Within a pixel of the portrait shape the whole output is used (no one-pixel bar).
    if (std::abs(outputWidth - outputHeight * aspect) <= 1.0) {
        a.width = outputWidth;
        a.height = outputHeight;
    } else if (outputWidth > outputHeight * aspect) {
        a.height = outputHeight;
        a.width = std::max(1, static_cast<int>(std::lround(outputHeight * aspect)));
    } else {
        a.width = outputWidth;
        a.height = std::max(1, static_cast<int>(std::lround(outputWidth / aspect)));
    }
    a.x = (outputWidth - a.width) / 2;
    a.y = (outputHeight - a.height) / 2;
    return a;
}

void Graphics::PlaceArea() {
    if (!m_Renderer) return;
    // Asked of the renderer because a high-DPI window can have more pixels than its size in window
    // coordinates; this is also why OnResize ignores its arguments.
    SDL_GetRendererOutputSize(m_Renderer, &m_OutputWidth, &m_OutputHeight);
    Area a = PortraitArea(m_OutputWidth, m_OutputHeight);
    m_AreaX = a.x;
    m_AreaY = a.y;
    m_PixelWidth = a.width;
    m_PixelHeight = a.height;
    SDL_Rect viewport{a.x, a.y, a.width, a.height};
    SDL_RenderSetViewport(m_Renderer, &viewport);
}

void Graphics::Close() {
    // The renderer goes first, since it draws into the window or surface freed after it.
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
    if (m_Window) SDL_DestroyWindow(m_Window);
    if (m_Surface) SDL_FreeSurface(m_Surface);
    m_Renderer = nullptr;
    m_Window = nullptr;
    m_Surface = nullptr;
}

void Graphics::OnResize(int, int) { PlaceArea(); }

void Graphics::BeginFrame() {
    if (!m_Renderer) return;
    // The clear covers the whole output (the bars); the area gets the background colour.
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    SDL_SetRenderDrawColor(m_Renderer, 24, 26, 34, 255);
    // Drawing coordinates are relative to the viewport, so the area starts at 0, 0 and not at
    // m_AreaX, m_AreaY.
    SDL_Rect area{0, 0, m_PixelWidth, m_PixelHeight};
    // Opaque: unblended, so a software renderer fills it like memset instead of pixel by pixel.
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(m_Renderer, &area);
    SDL_SetRenderDrawBlendMode(m_Renderer, SDL_BLENDMODE_BLEND);
}

void Graphics::Present() {
    if (m_Renderer && m_Window) SDL_RenderPresent(m_Renderer);
}

bool Graphics::SaveScreenshot(const std::string& path) {
    if (!m_Renderer) return false;
    // Must match the viewport's size, because the null rectangle below reads the whole viewport.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, m_PixelWidth, m_PixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) return false;
    std::string error;
    // The drawing area only: the bars are no part of the game's picture.
    bool ok = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (!ok) error = SDL_GetError();
    else ok = SavePngAtomic(shot, path, error);
    if (!ok) Log::Error("Graphics - screenshot to {0} failed: {1}", path, error);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
