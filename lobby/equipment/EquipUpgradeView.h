#pragma once
// The full-screen animation of a fuse: the source and a material icon fade in, slide apart and
// crash together, turn white and shake amid sparks; a white flash hides the change; then the
// result icon with the next grade, a rotating glow, the grade before and after, a success
// title and the before/after panel of the item's kind. When the result shows, the source record
// takes the next grade (EquipTileItem::Upgrade) and the finish action runs (the popup pays and
// stores). A tap closes the screen once the result is shown, and does nothing before.
#include <functional>
#include <memory>

#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"
#include "lobby/equipment/EquipResultPanels.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipUpgradeView : public engine::ComponentT<EquipUpgradeView, VoView> {
public:
    // Timeline of PlayUpgradeAnimation, in seconds from the call.
    static constexpr float kSlideAt = 1.7f;
    static constexpr float kWhiteAt = 2.7f;
    static constexpr float kResultAt = 5.7f;
    static constexpr float kFlashGoneAt = 7.0f;

    void OnCreated() override;
    void StartUp() override;

    void Init(std::shared_ptr<EquipTileItem> sourceItem, std::shared_ptr<EquipTileItem> usingItem);
    void PlayUpgradeAnimation(std::function<void()> finishCallback);
    void HideAndResetPrevIcons();
    void ShowResultIcon();
    void ShowResultContents();
    void Close();

    bool Closable() const { return m_Closable; }
    EquipUpgradeResult* CurrentResult() const { return m_UpgradeResult.Get(); }

    engine::Ref<EquipUpgradeResult> m_UpgradeResult;
    engine::Ref<EquipUpgradeResult> m_UpgradeResultWeapon, m_UpgradeResultArmor, m_UpgradeResultHelmet, m_UpgradeResultOrb,
        m_UpgradeResultWarrior, m_UpgradeResultArcher;
    engine::Ref<EquipIcon> m_SourceIcon, m_UsingIcon, m_ResultIcon;
    engine::Ref<engine::CanvasGroup> m_Background, m_ResultUniqueness;
    engine::Ref<engine::CanvasGroup> m_SourceIconCanvasGroup, m_UsingIconCanvasGroup, m_ResultIconCanvasGroup;
    engine::Ref<engine::CanvasGroup> m_WhiteFade;
    engine::Ref<engine::SceneObject> m_SuccessTitle;
    engine::Ref<engine::ParticleSystem> m_SparkParticle;
    engine::Ref<engine::SceneObject> m_LevelUpEffect;
    engine::Ref<engine::Text> m_PrevUniq, m_CurrUniq;
    std::shared_ptr<EquipTileItem> m_SourceItem;
    bool m_Closable = false;
    glm::vec3 m_SourceIconPose{0.f}, m_UsingIconPose{0.f};

private:
    void TakeIconGroups();
    engine::Sequence m_Sequence;
    bool m_PosesTaken = false;
};
