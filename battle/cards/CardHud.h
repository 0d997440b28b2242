#pragma once
// The card game's part of the battle screen, put together in code: the mana gauge, the card
// gauge with its badge, the dodge button, the fever gauge, the deck button and panel with the
// hand, the used-card list and the card choice; and the card templates (hand or candidate card,
// mini card) the hand and the choice copy.
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine
class CardSelectionViewController;
class CardDeckWrapperView;
class CardDeckView;
class CardManager;
class ManaGauge;
class FeverGauge;
class UsedCardView;
class CardView;

struct CardHud {
    CardSelectionViewController* choice = nullptr;
    CardDeckWrapperView* deckWrapper = nullptr;
    CardDeckView* deck = nullptr;
    CardManager* hand = nullptr;
    ManaGauge* mana = nullptr;
    FeverGauge* fever = nullptr;
    UsedCardView* usedCards = nullptr;
};

// A full card on `root` (which gets its rectangle): grade frame, picture, title, description,
// price and outline. `playable` adds the drag-and-drop of the battle hand; the lobby's
// collection shows cards without it.
CardView& BuildCardFace(engine::SceneObject& root, bool playable);

// "CandidateCard" and "MiniCard", once per process.
void RegisterCardTemplates();
// Builds the HUD under `canvas` and the choice on its own canvas above it.
CardHud BuildCardHud(engine::Scene& scene, engine::SceneObject& canvas);
