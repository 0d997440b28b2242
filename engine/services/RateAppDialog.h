#pragma once
// The platform's rate-the-app prompt. On the desktop `DesktopRateApp` asks with a system
// message box over the game's window (three buttons: rate, later, never) and keeps the answer
// in "<data folder>/rate_app.json": after "rate" or "never" it does not ask again, as the
// platforms' own prompts behave. Without a window (headless) it only logs the request.
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct RateAppTexts {
    std::string title;
    std::string message;
    std::string rateButton;
    std::string laterButton;
    std::string neverButton;
};

enum class RateAppChoice { None, Rate, Later, Never };

class IRateAppDialog {
public:
    virtual ~IRateAppDialog() = default;
    virtual void Show(const RateAppTexts& texts) = 0;
};

class DesktopRateApp : public IRateAppDialog {
public:
    static std::string FilePath();
    void Show(const RateAppTexts& texts) override;
    // The stored answer (None when never asked, or asked without a window).
    static RateAppChoice StoredChoice();
    // Asks the player; tests and headless runs put their own answer here. The default shows a
    // message box when the game has a window and answers None otherwise.
    std::function<RateAppChoice(const RateAppTexts&)> ask;
    int shown = 0;
};

class FakeRateApp : public IRateAppDialog {
public:
    void Show(const RateAppTexts& texts) override { ++shows, last = texts; }
    int shows = 0;
    RateAppTexts last;
};

class RateApp {
public:
    static IRateAppDialog& Get();
    static void Set(std::shared_ptr<IRateAppDialog> dialog);
};

}  // namespace engine
