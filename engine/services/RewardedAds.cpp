/*
 * Runs a pretend rewarded video as a small state machine that a per-frame Update steps and Draw
 * paints. ShowRewardedVideo stores the callback and starts the countdown; the end of the countdown
 * and a skip both leave through Close, which reports whether the video was completed. A scripted
 * fake answers at once or when told to. Both sit behind one process-wide pointer, and only the
 * desktop version is handed out for stepping and drawing.
 */
#include "engine/services/RewardedAds.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Input.h"
#include "engine/platform/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Graphics.h"

namespace engine {

void DesktopRewardedAds::ShowRewardedVideo(std::function<void(bool completed)> done) {
    if (!IsRewardedVideoReady()) {
        // A show without a ready advert closes at once, not completed.
        if (done) done(false);
        return;
    }
    m_Showing = true;
    m_Remaining = kVideoSeconds;
    m_Shown = 0;
    m_Done = std::move(done);
    Log::Info("Advert - a rewarded video starts ({0} s)", kVideoSeconds);
}

// The y axis points up here, so the button hangs from the canvas height: with a height of 1000 it
// covers x 840 to 1040 and y 840 to 960, edges included. Draw paints the same area and must change
// along with it.
bool DesktopRewardedAds::InSkipButton(float x, float y, float canvasHeight) {
    // Top right, 200 x 120 canvas units, 40 from the edges.
    return x >= 1080.f - 240.f && x <= 1080.f - 40.f && y >= canvasHeight - 160.f && y <= canvasHeight - 40.f;
}

bool DesktopRewardedAds::Update(float unscaledDt) {
    if (!m_Showing) return false;
    m_Shown += unscaledDt;
    m_Remaining -= unscaledDt;
    float canvasHeight = Graphics::kReferenceHeight;
    glm::vec2 p = Input::PointerPosition();
    bool skip = Input::KeyPressed(SDLK_ESCAPE) ||
                (Input::PointerPressedThisFrame() && InSkipButton(p.x, p.y, canvasHeight));
    // The game under the overlay gets no pointer or keys this frame.
    Input::Reset();
    // The skip is tested first, so skipping in the very frame the countdown runs out still closes
    // the advert as not completed.
    if (skip) {
        Skip();
    } else if (m_Remaining <= 0) {
        Log::Info("Advert - the rewarded video was watched to the end");
        Close(true);
    }
    return m_Showing;
}

void DesktopRewardedAds::Skip() {
    if (!m_Showing) return;
    Log::Info("Advert - the rewarded video was skipped");
    Close(false);
}

// The state is reset and the callback moved out before it runs, so the callback may start another
// video at once without its new state being overwritten here. In that case Update returns true,
// because the new video is showing.
void DesktopRewardedAds::Close(bool completed) {
    m_Showing = false;
    m_Remaining = 0;
    auto done = std::move(m_Done);
    m_Done = nullptr;
    if (done) done(completed);
}

void DesktopRewardedAds::Draw(Graphics& graphics) const {
    SDL_Renderer* r = graphics.Renderer();
    if (!m_Showing || !r) return;
    float s = graphics.CanvasScale();
    float h = graphics.CanvasHeight();
    auto rect = [&](float x, float yTop, float w, float hh) {
        SDL_Rect out{static_cast<int>(x * s), static_cast<int>(yTop * s), static_cast<int>(w * s), static_cast<int>(hh * s)};
        return out;
    };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 10, 10, 16, 240);
    SDL_Rect all = rect(0, 0, 1080, h);
    SDL_RenderFillRect(r, &all);
    // The "video": colour bars that drift as it plays.
    const SDL_Color bars[] = {{230, 80, 80, 255}, {240, 200, 60, 255}, {80, 200, 120, 255},
                              {70, 150, 230, 255}, {170, 90, 220, 255}, {240, 240, 240, 255}};
    float top = h * 0.5f - 400.f;
    for (int i = 0; i < 6; ++i) {
        // Each bar runs one radian ahead of its left neighbour, so they move as a wave, at most 30
        // units up or down.
        float wobble = 30.f * std::sin(m_Shown * 2.f + i);
        SDL_Color c = bars[i];
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
        SDL_Rect bar = rect(90.f + i * 150.f, top + wobble, 150.f, 800.f);
        SDL_RenderFillRect(r, &bar);
    }
    // Countdown: a bar that empties as the video plays.
    float left = std::clamp(m_Remaining / kVideoSeconds, 0.f, 1.f);
    SDL_SetRenderDrawColor(r, 60, 60, 70, 255);
    SDL_Rect track = rect(90, top + 880, 900, 40);
    SDL_RenderFillRect(r, &track);
    SDL_SetRenderDrawColor(r, 250, 210, 70, 255);
    SDL_Rect fill = rect(90, top + 880, 900 * left, 40);
    SDL_RenderFillRect(r, &fill);
    // Skip button (canvas origin bottom-left, SDL origin top-left).
    SDL_SetRenderDrawColor(r, 235, 235, 235, 255);
    // Measured from the top here: 40 down and 120 high matches the band InSkipButton tests from
    // the bottom.
    SDL_Rect skip = rect(1080 - 240, 40, 200, 120);
    SDL_RenderFillRect(r, &skip);
    // Texts in the canvas's fonts; the app always has a canvas renderer when it draws.
    Engine* engine = Engine::TryGet();
    CanvasRenderer* text = engine ? engine->GetSystem<CanvasRenderer>() : nullptr;
    if (!text) return;
    // Rounded up, so 4.2 seconds left reads as 5 and the label does not reach 0 while the video
    // shows.
    int seconds = std::max(1, static_cast<int>(std::ceil(m_Remaining)));
    text->DrawLabel(graphics, "Reward in " + std::to_string(seconds) + " s", {540.f, h - (top + 990.f)}, 56.f,
                    Color(1.f, 1.f, 1.f, 1.f), true);
    text->DrawLabel(graphics, "Advert", {540.f, h - (top - 80.f)}, 48.f, Color(0.8f, 0.8f, 0.85f, 1.f));
    text->DrawLabel(graphics, "Skip", {1080.f - 140.f, h - 100.f}, 52.f, Color(0.12f, 0.12f, 0.12f, 1.f), true);
}

// ---- fake ----

void FakeRewardedAds::ShowRewardedVideo(std::function<void(bool completed)> done) {
    ++shows;
    if (hasAutoResult) {
        if (done) done(autoResult);
        return;
    }
    m_Pending = std::move(done);
}

// Without a waiting callback this does nothing. The member is emptied before the call, so a show
// started from inside the callback keeps its own.
void FakeRewardedAds::Finish(bool completed) {
    auto done = std::move(m_Pending);
    m_Pending = nullptr;
    if (done) done(completed);
}

// ---- the process's service ----

namespace {
std::shared_ptr<IRewardedAds>& Current() {
    static std::shared_ptr<IRewardedAds> ads;
    if (!ads) ads = std::make_shared<DesktopRewardedAds>();
    return ads;
}
}  // namespace

IRewardedAds& RewardedAds::Get() { return *Current(); }
void RewardedAds::Set(std::shared_ptr<IRewardedAds> ads) { Current() = std::move(ads); }
// Current makes the desktop service when none is set, so null here means another kind is in place.
DesktopRewardedAds* RewardedAds::Desktop() { return dynamic_cast<DesktopRewardedAds*>(Current().get()); }

}  // namespace engine
