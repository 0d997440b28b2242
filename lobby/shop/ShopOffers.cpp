/*
 * Helpers for the shop's controllers that wire balance events, the confirmation dialog, labels and
 * flying icons. Their callbacks run after the helper has returned, so they hold a checked
 * reference or their own copies. A missing popup, button or text makes the call do nothing.
 */
#include "lobby/shop/ShopOffers.h"

#include "foundation/EventManager.h"
#include "foundation/LocalizationManager.h"
#include "foundation/views/PopupView.h"
#include "foundation/views/ShopUtil.h"

namespace ShopOffers {

// The owner serves twice: as the listener's identity, which Unlisten must be given again with the
// same keys, and as the object tested before onChange runs.
void Listen(engine::Component& owner, std::initializer_list<const char*> keys, std::function<void()> onChange) {
    engine::Ref<engine::Component> self(&owner);
    for (const char* key : keys)
        EventManager::Instance().Listen(key, engine::AnyRef(&owner),
                                        [self, onChange](const std::string&, const engine::AnyRef&, const BoxedValue&) {
                                            if (self.Get()) onChange();
                                        });
}

void Unlisten(engine::Component& owner, std::initializer_list<const char*> keys) {
    for (const char* key : keys) EventManager::Instance().Unlisten(key, engine::AnyRef(&owner));
}

void Confirm(const std::string& titleKey, std::function<void()> onOk) {
    PopupView* popup = PopupView::Instance();
    // Without a popup onOk is dropped, so an offer is not carried out unconfirmed.
    if (!popup) return;
    popup->Initialize(LocalizationManager::Instance().LocalizedText(titleKey), std::move(onOk)).Show();
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (engine::Button* b = button.Get()) b->SetInteractable(value);
}

void SetNumber(const engine::Ref<engine::Text>& text, int value) {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(value));
}

void Fly(int count, engine::SceneObject* prefab, engine::SceneObject* root, engine::SceneObject* start,
         engine::SceneObject* destination, const char* increaseKey, int amount) {
    std::string key = increaseKey;
    ShopUtil::SpreadIcons(count, prefab, root, start, destination,
                          [key, amount] { EventManager::Instance().Broadcast(key, BoxedValue(amount)); });
}

}  // namespace ShopOffers
