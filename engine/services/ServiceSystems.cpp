/*
 * Forwards the engine's frame and render steps to whichever desktop services are in place; a
 * replaced service yields null and is passed over.
 */
#include "engine/services/ServiceSystems.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/services/Browser.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/Store.h"

namespace engine {

void ServiceInputSystem::BeginFrame() {
    // The advert goes before the store: while it shows it resets the input, so one Escape cannot
    // both skip it and cancel a purchase.
    if (auto* ads = RewardedAds::Desktop()) ads->Update(Time::unscaledDeltaTime());
    if (auto* store = Store::Desktop()) store->Update();
    if (auto* notifications = Notifications::Desktop()) notifications->CheckDue(Clock::UtcNow());
    Browser::Poll();
}

void ServiceOverlaySystem::Render(Graphics& graphics) {
    if (auto* ads = RewardedAds::Desktop()) ads->Draw(graphics);
    if (auto* store = Store::Desktop()) store->Draw(graphics);
}

void AddServiceSystems(Engine& engine) {
    engine.EnsureSystem<ServiceInputSystem>();
    engine.EnsureSystem<ServiceOverlaySystem>();
}

}  // namespace engine
