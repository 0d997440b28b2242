#pragma once
// What the shop's paid offers share: the balance events that re-test their buttons, the
// confirmation dialog, and the currency icons flying to the header.
#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace ShopOffers {
// Calls `onChange` on each of `keys` while `owner` lives.
void Listen(engine::Component& owner, std::initializer_list<const char*> keys, std::function<void()> onChange);
void Unlisten(engine::Component& owner, std::initializer_list<const char*> keys);
// The message dialog with the localized `titleKey`; OK runs `onOk`.
void Confirm(const std::string& titleKey, std::function<void()> onOk);
void SetInteractable(const engine::Ref<engine::Button>& button, bool value);
void SetNumber(const engine::Ref<engine::Text>& text, int value);
// Flies `count` icons and sends `increaseKey` with `amount` 1.5 s later.
void Fly(int count, engine::SceneObject* prefab, engine::SceneObject* root, engine::SceneObject* start,
         engine::SceneObject* destination, const char* increaseKey, int amount);
}  // namespace ShopOffers
