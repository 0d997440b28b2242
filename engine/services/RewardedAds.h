#pragma once
// Rewarded video adverts. On the desktop `DesktopRewardedAds` plays a short stand-in "video": a
// full-window overlay with a countdown (real time, so a paused game still sees it end) and a
// skip button. Watching to the end completes the advert; a skip (the button or Escape) does
// not. While it shows, the game gets no pointer input. Headless runs see it end by itself.
#include <functional>
#include <memory>

namespace engine {

class Graphics;

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    // Starts the mediation service (adverts become available).
    virtual void Start() = 0;
    virtual bool IsRewardedVideoReady() const = 0;
    // `done(completed)` runs once, on the main thread, when the advert closes: true when it was
    // watched to its reward.
    virtual void ShowRewardedVideo(std::function<void(bool completed)> done) = 0;
};

class DesktopRewardedAds : public IRewardedAds {
public:
    static constexpr float kVideoSeconds = 5.f;

    void Start() override { m_Started = true; }
    bool IsRewardedVideoReady() const override { return m_Started && !m_Showing; }
    void ShowRewardedVideo(std::function<void(bool completed)> done) override;

    bool Showing() const { return m_Showing; }
    float RemainingSeconds() const { return m_Remaining; }
    // One frame of the overlay: counts down `unscaledDt`, reads the pointer and keys (which it
    // then takes away from the game). Returns true while the overlay shows.
    bool Update(float unscaledDt);
    void Skip();
    void Draw(Graphics& graphics) const;

    // The skip button in canvas units (origin bottom-left), for input and tests.
    static bool InSkipButton(float x, float y, float canvasHeight);

private:
    void Close(bool completed);
    bool m_Started = false;
    bool m_Showing = false;
    float m_Remaining = 0;
    float m_Shown = 0;
    std::function<void(bool)> m_Done;
};

// Does what a test says: ready or not, and each show waits for `Finish` (or answers at once
// with `autoResult`).
class FakeRewardedAds : public IRewardedAds {
public:
    void Start() override { ++starts; }
    bool IsRewardedVideoReady() const override { return ready; }
    void ShowRewardedVideo(std::function<void(bool completed)> done) override;
    // Closes the advert that shows: watched to the end or not.
    void Finish(bool completed);

    bool ready = true;
    int starts = 0;
    int shows = 0;
    bool hasAutoResult = false;
    bool autoResult = true;

private:
    std::function<void(bool)> m_Pending;
};

class RewardedAds {
public:
    static IRewardedAds& Get();
    // None puts a fresh desktop stand-in in place.
    static void Set(std::shared_ptr<IRewardedAds> ads);
    // The desktop stand-in when it is the one in place (the overlay system steps it), else none.
    static DesktopRewardedAds* Desktop();
};

}  // namespace engine
