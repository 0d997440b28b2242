/*
 * Answers the hardware questions from SDL, the kernel's files and the environment, and holds the
 * quality and screen choices in static members. Device::Get hands out one shared device, made as a
 * DesktopDevice on first use. SystemInfo and Screen ask through it, so a device installed with
 * Device::Set changes their answers from the next call. Graphics answers are looked up anew each
 * time, since they depend on an engine with a renderer being there.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
Graphics* EngineGraphics() {
    Engine* e = Engine::TryGet();
    return e ? e->GetGraphics() : nullptr;
}
}  // namespace

int DesktopDevice::GraphicsShaderLevel() const {
    Graphics* g = EngineGraphics();
    if (!g || !g->Renderer()) return 20;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(g->Renderer(), &info) != 0) return 20;
    return (info.flags & SDL_RENDERER_ACCELERATED) ? 50 : 20;
}

// Takes the largest card's figure, so a machine with a small and a large GPU scores by the large
// one. A card without the file fails the read and is passed over. 8589934592 bytes become 8192 MB,
// and the cap of 1 << 30 keeps the result within int.
int DesktopDevice::ReadDrmVideoMemory(const std::string& drmRoot) {
    std::error_code ec;
    if (!std::filesystem::is_directory(drmRoot, ec)) return 0;
    long long best = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drmRoot, ec)) {
        std::string name = entry.path().filename().string();
        // "card0", not the connectors ("card0-HDMI-A-1").
        if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
        std::ifstream in(entry.path() / "device" / "mem_info_vram_total");
        long long bytes = 0;
        if (in >> bytes && bytes > best) best = bytes;
    }
    return static_cast<int>(std::min<long long>(best / (1024 * 1024), 1 << 30));
}

int DesktopDevice::GraphicsMemorySize() const {
    int mb = ReadDrmVideoMemory();
    return mb > 0 ? mb : 1024;
}

int DesktopDevice::ProcessorCount() const {
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string DesktopDevice::LocaleFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string value = v;
        // A "C" value ends the search instead of falling through: LC_ALL=C with LANG=ko_KR.UTF-8
        // gives "", while an empty variable is skipped.
        if (value == "C" || value == "POSIX" || value.rfind("C.", 0) == 0) return "";
        return value;
    }
    return "";
}

std::string DesktopDevice::SystemLocale() const { return LocaleFromEnvironment(); }

Resolution DesktopDevice::ScreenSize() const {
    Graphics* g = EngineGraphics();
    if (g && g->PixelWidth() > 0 && g->PixelHeight() > 0) return {g->PixelWidth(), g->PixelHeight()};
    return {static_cast<int>(Graphics::kReferenceWidth), static_cast<int>(Graphics::kReferenceHeight)};
}

void DesktopDevice::SetKeepAwake(bool awake) {
    // Only a window has a screen saver to hold off.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (awake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
}

namespace {
std::shared_ptr<IDevice>& Current() {
    static std::shared_ptr<IDevice> device;
    // Set(nullptr) leaves this pointer empty, so the next Get makes a new desktop device.
    if (!device) device = std::make_shared<DesktopDevice>();
    return device;
}
}  // namespace

IDevice& Device::Get() { return *Current(); }
void Device::Set(std::shared_ptr<IDevice> device) { Current() = std::move(device); }

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n = {"Low", "Medium", "High"};
    return n;
}

void QualitySettings::SetQualityLevel(int level) {
    // 7 becomes 2 and -1 becomes 0, so the level can index names().
    s_Level = std::clamp(level, 0, static_cast<int>(names().size()) - 1);
}

Resolution Screen::currentResolution() {
    // Width 0 marks that nothing was asked for yet; SetResolution refuses sizes below 1, so no
    // request looks like it.
    if (s_Resolution.width > 0) return s_Resolution;
    return Device::Get().ScreenSize();
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        Log::Error("Screen: refused resolution {0}x{1}", width, height);
        return;
    }
    s_Resolution = {width, height};
    s_FullScreen = fullScreen;
}

void Screen::SetSleepTimeout(int timeout) {
    s_SleepTimeout = timeout;
    Device::Get().SetKeepAwake(timeout == kNeverSleep);
}

void Screen::Reset() {
    s_Resolution = {};
    s_FullScreen = false;
    s_SleepTimeout = kSystemSetting;
}

}  // namespace engine
