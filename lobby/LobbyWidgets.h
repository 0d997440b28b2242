#pragma once
// Builders for the pieces the lobby's screens share: localized labels, labelled buttons, popup
// frames, and the scene's message dialog, toast and busy indicator. Sizes are in units of the
// 1080 x 1920 canvas.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class LocalizedText;
class PopupView;
class ToastMessage;
class IndicatorView;

namespace LobbyUi {

extern const engine::Color kPanelColor;
extern const engine::Color kTextColor;
extern const engine::Color kGold;

// A label showing the text of `key` in the player's language (looked up when it starts).
LocalizedText& AddLocalizedLabel(engine::SceneObject& obj, const std::string& key, int fontSize,
                                 const engine::Color& color,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button of `size` centred on the parent's point `anchor` plus `offset`, on a picture, with a
// localized label (none for an empty key). `label` receives the label when asked.
engine::Button& AddButton(engine::SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset,
                          glm::vec2 size, const std::string& sprite, const std::string& labelKey, int fontSize,
                          LocalizedText** label = nullptr);

// A popup root over the whole canvas: a dimmed background that eats taps, and a centred panel
// of `panelSize` (returned through `panel`) with the localized title at its top.
engine::SceneObject& PopupFrame(engine::SceneObject& canvas, const std::string& name, glm::vec2 panelSize,
                                const std::string& titleKey, engine::SceneObject** panel);

// The scene's message dialog (hidden; installs itself as the scene's dialog when created).
PopupView& BuildMessageDialog(engine::SceneObject& canvas);
ToastMessage& BuildToast(engine::SceneObject& canvas);
IndicatorView& BuildIndicator(engine::SceneObject& canvas);

}  // namespace LobbyUi
