#pragma once
// The opening screen of the shop's boxes. Buying a box draws its contents at once and saves them
// (closing the game during the reveal keeps what was paid for); the dropped box's opening then
// only starts the reveal: equipment one by one and then a grid, cards together.
#include <memory>
#include <vector>

#include "battle/cards/Card.h"
#include "battle/cards/CardView.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "foundation/views/VoView.h"
#include "lobby/shop/ShopBoxType.h"
#include "lobby/shop/ShopSingleItemResultView.h"

class EquipIcon;
class EquipTileItem;
class LootBox;

class ShopLootBoxResultView : public engine::ComponentT<ShopLootBoxResultView, VoView> {
public:
    void OnCreated() override;
    void OnRemoved() override;
    void OnActivated() override;

    // Draws and saves the box's contents, then fades the screen in and drops the box.
    void ShowBoxOpen(Shop::BoxType type);
    void PickEquip(Shop::BoxType type);
    void MoveToNext();
    void SkipShowingResults();
    void Close();

    const std::vector<std::shared_ptr<EquipTileItem>>& PickResults() const { return m_PickResults; }
    int RevealedCount() const { return m_Handed; }

    engine::Ref<LootBox> m_LootBox;  // the dropped box; its picture changes with the kind
    engine::Ref<ShopSingleItemResultView> m_SingleItemResultView;
    std::vector<engine::Ref<CardView>> m_ResultCard5;  // full card faces, each with its fade group
    engine::Ref<engine::CanvasGroup> m_ResultCardEffect;
    engine::Ref<engine::ParticleSystem> m_ResultCardPss;
    std::vector<engine::Ref<EquipIcon>> m_Icons;
    engine::Ref<engine::Button> m_CloseButton, m_SkipButton;
    bool m_NextMoveIsAvailable = false;

private:
    void PickRandomEquipsInternal(int count, int minUniq, int minUniqCount);
    void PickRandomCardInternal(int count);
    engine::Routine DropBox(Shop::BoxType type);
    engine::Routine ShowOneByOne(size_t idx);
    engine::Routine ShowAllResult(bool showImmediately);
    engine::Routine ShowCards();
    void ShowButton(const engine::Ref<engine::Button>& button, bool on);

    std::vector<std::shared_ptr<EquipTileItem>> m_PickResults;
    std::vector<MinionBefore> m_Before;
    std::vector<CardPtr> m_PickCards;
    Shop::BoxType m_Type = Shop::BoxType::FREE;
    int m_Handed = 0;  // drawn items handed to the single-item view
    bool m_Revealing = false;
};
