/*
 * Asks the player to rate the app unless an earlier "rate" or "never" is on disk. Show reads the
 * stored choice afresh, asks through the `ask` hook or, when that is empty, an SDL message box,
 * and writes the new answer back as JSON. The names ChoiceName writes must match those
 * StoredChoice compares, or an answer would be forgotten. One shared pointer holds the process's
 * dialog.
 */
#include "engine/services/RateAppDialog.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"

namespace engine {

std::string DesktopRateApp::FilePath() { return Files::DataPath("rate_app.json"); }

namespace {
const char* ChoiceName(RateAppChoice c) {
    switch (c) {
        case RateAppChoice::Rate: return "rate";
        case RateAppChoice::Later: return "later";
        case RateAppChoice::Never: return "never";
        default: return "none";
    }
}

// Needs an engine, its graphics and a window; when one is missing the answer is None, which Show
// does not store.
RateAppChoice AskWithMessageBox(const RateAppTexts& texts) {
    Engine* engine = Engine::TryGet();
    Graphics* graphics = engine ? engine->GetGraphics() : nullptr;
    SDL_Window* window = graphics ? graphics->Window() : nullptr;
    if (!window) return RateAppChoice::None;
    const SDL_MessageBoxButtonData buttons[] = {
        {0, 3, texts.neverButton.c_str()},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, texts.laterButton.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, texts.rateButton.c_str()},
    };
    SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, texts.title.c_str(), texts.message.c_str(),
                            3, buttons, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        Log::Warning("RateApp - the prompt could not be shown: {0}", SDL_GetError());
        return RateAppChoice::None;
    }
    // Closing the box without a button leaves -1, which counts as Later just as button 2 does.
    return pressed == 1 ? RateAppChoice::Rate : pressed == 3 ? RateAppChoice::Never : RateAppChoice::Later;
}
}  // namespace

RateAppChoice DesktopRateApp::StoredChoice() {
    auto text = Files::ReadText(FilePath());
    if (!text) return RateAppChoice::None;
    // With exceptions off, malformed JSON gives a discarded value that is not an object, so it
    // reads as no answer.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    std::string c = j.is_object() ? j.value("choice", std::string()) : std::string();
    return c == "rate" ? RateAppChoice::Rate : c == "never" ? RateAppChoice::Never
                                          : c == "later" ? RateAppChoice::Later : RateAppChoice::None;
}

void DesktopRateApp::Show(const RateAppTexts& texts) {
    RateAppChoice before = StoredChoice();
    if (before == RateAppChoice::Rate || before == RateAppChoice::Never) {
        Log::Info("RateApp - not asked again (the player answered \"{0}\")", ChoiceName(before));
        return;
    }
    ++shown;
    RateAppChoice choice = ask ? ask(texts) : AskWithMessageBox(texts);
    Log::Info("RateApp - \"{0}\": {1}", texts.title, ChoiceName(choice));
    // None means nobody answered; leaving the file untouched lets a later Show ask again.
    if (choice == RateAppChoice::None) return;
    nlohmann::json j = {{"choice", ChoiceName(choice)}};
    Files::WriteAtomic(FilePath(), j.dump());
}

namespace {
std::shared_ptr<IRateAppDialog>& Current() {
    static std::shared_ptr<IRateAppDialog> dialog;
    // After Set with null the next access builds a new dialog, so Get has one to dereference.
    if (!dialog) dialog = std::make_shared<DesktopRateApp>();
    return dialog;
}
}  // namespace

IRateAppDialog& RateApp::Get() { return *Current(); }
void RateApp::Set(std::shared_ptr<IRateAppDialog> dialog) { Current() = std::move(dialog); }

}  // namespace engine
