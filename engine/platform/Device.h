#pragma once
// What the game asks of the device: graphics quality and screen resolution, the screen's size
// and sleep setting, and the hardware the automatic quality choice scores (shader level, video
// memory, processors), plus the system locale.
//
// Desktop answers (`DesktopDevice`):
// - shader level 50 (a desktop GPU class) when the window's renderer is hardware accelerated,
//   20 with a software renderer or no window at all;
// - video memory from the kernel's DRM report (/sys/class/drm/card*/device/mem_info_vram_total)
//   when a driver gives one, else 1024 MB;
// - processors from std::thread::hardware_concurrency (at least 1);
// - locale from LC_ALL, LC_MESSAGES, then LANG (first one set; "C" and "POSIX" count as none).
// Tests install a `FakeDevice` through `Device::Set`.
//
// The quality level is a stored number (0 "Low", 1 "Medium", 2 "High") the game applies itself.
// `Screen::SetResolution` records the render resolution the game asks for; on the desktop the
// window keeps the size the player gave it (a portrait phone resolution made full screen would
// letterbox a desktop monitor), and `Screen::width/height` keep reporting the window.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Resolution {
    int width = 0;
    int height = 0;
    friend bool operator==(const Resolution&, const Resolution&) = default;
};

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual int GraphicsShaderLevel() const = 0;
    virtual int GraphicsMemorySize() const = 0;  // MB
    virtual int ProcessorCount() const = 0;
    virtual std::string SystemLocale() const = 0;  // e.g. "ko_KR.UTF-8"; "" when unknown
    // The screen (a desktop window) in pixels.
    virtual Resolution ScreenSize() const = 0;
    // Keeps the display awake (or lets it sleep again).
    virtual void SetKeepAwake(bool awake) = 0;
};

class DesktopDevice : public IDevice {
public:
    int GraphicsShaderLevel() const override;
    int GraphicsMemorySize() const override;
    int ProcessorCount() const override;
    std::string SystemLocale() const override;
    // The engine's window; 1080 x 1920 (the reference canvas) without one.
    Resolution ScreenSize() const override;
    void SetKeepAwake(bool awake) override;

    // The DRM video memory report under `drmRoot` in MB, or 0 when none is readable.
    static int ReadDrmVideoMemory(const std::string& drmRoot = "/sys/class/drm");
    // The first of LC_ALL, LC_MESSAGES, LANG that is set and not "C"/"POSIX".
    static std::string LocaleFromEnvironment();
};

class FakeDevice : public IDevice {
public:
    int GraphicsShaderLevel() const override { return shaderLevel; }
    int GraphicsMemorySize() const override { return videoMemory; }
    int ProcessorCount() const override { return processors; }
    std::string SystemLocale() const override { return locale; }
    Resolution ScreenSize() const override { return screen; }
    void SetKeepAwake(bool awake) override { keptAwake = awake; }

    int shaderLevel = 50;
    int videoMemory = 2048;
    int processors = 8;
    std::string locale = "en_US.UTF-8";
    Resolution screen{1080, 1920};
    bool keptAwake = false;
};

class Device {
public:
    static IDevice& Get();
    static void Set(std::shared_ptr<IDevice> device);  // none: the desktop device again
};

// The hardware the automatic quality choice reads.
class SystemInfo {
public:
    static int graphicsShaderLevel() { return Device::Get().GraphicsShaderLevel(); }
    static int graphicsMemorySize() { return Device::Get().GraphicsMemorySize(); }
    static int processorCount() { return Device::Get().ProcessorCount(); }
    static std::string systemLocale() { return Device::Get().SystemLocale(); }
};

class QualitySettings {
public:
    static const std::vector<std::string>& names();  // "Low", "Medium", "High"
    static int GetQualityLevel() { return s_Level; }
    // Clamped to the levels that exist.
    static void SetQualityLevel(int level);
    static void Reset() { s_Level = 2; }

private:
    static inline int s_Level = 2;
};

class Screen {
public:
    static constexpr int kSystemSetting = -2;
    static constexpr int kNeverSleep = -1;

    static int width() { return Device::Get().ScreenSize().width; }
    static int height() { return Device::Get().ScreenSize().height; }
    // The render resolution last asked for (the screen's size until then).
    static Resolution currentResolution();
    static bool fullScreen() { return s_FullScreen; }
    // Sizes below 1 are refused (logged) and change nothing.
    static void SetResolution(int width, int height, bool fullScreen);

    // `kNeverSleep` keeps the display awake; `kSystemSetting` (or any other value; a desktop
    // has no per-application time-out) gives the choice back to the system.
    static int sleepTimeout() { return s_SleepTimeout; }
    static void SetSleepTimeout(int timeout);

    static void Reset();

private:
    static inline Resolution s_Resolution{};
    static inline bool s_FullScreen = false;
    static inline int s_SleepTimeout = kSystemSetting;
};

}  // namespace engine
