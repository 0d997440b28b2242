#pragma once
// The full-screen animation of a level-up: the item's icon fades in, shakes and turns white
// while its gauge waits, a white flash hides the change, then the new level, a rotating glow, a
// success title and the before/after panel of the item's kind. When the result shows, the item
// record takes its new experience and level and the finish action runs (the popup pays and
// stores). A tap closes the screen once the result is shown, and does nothing before.
#include <functional>
#include <memory>

#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "foundation/views/VoView.h"
#include "foundation/views/WeightedGauge.h"
#include "lobby/equipment/EquipResultPanels.h"
#include "playerdata/equipment/EquipIcon.h"
#include "playerdata/equipment/EquipTileItem.h"

class EquipLevelUpScene : public engine::ComponentT<EquipLevelUpScene, VoView> {
public:
    // Timeline of PlayLevelUpAniamtion, in seconds from the call.
    static constexpr float kShakeAt = 1.7f;
    static constexpr float kResultAt = 3.7f;
    static constexpr float kFlashGoneAt = 5.0f;

    void Init(std::shared_ptr<EquipTileItem> item, int prevExp);
    void PlayLevelUpAniamtion(int addedExp, std::function<void()> finishCallback);
    void FadeWhiteIcon(float duration);
    void Close();

    bool Closable() const { return m_Closable; }
    EquipLevelUpResult* CurrentResult() const { return m_LevelUpResult.Get(); }

    engine::Ref<EquipLevelUpResult> m_LevelUpResult;
    engine::Ref<EquipLevelUpResult> m_LevelUpResultWeapon, m_LevelUpResultArmor, m_LevelUpResultHelmet, m_LevelUpResultOrb,
        m_LevelUpResultWarrior, m_LevelUpResultArcher;
    engine::Ref<EquipIcon> m_Icon;
    engine::Ref<engine::CanvasGroup> m_Background, m_EquipIcon, m_WhiteFade;
    engine::Ref<engine::SceneObject> m_SuccessTitle;
    engine::Ref<WeightedGauge> m_Gauge;
    engine::Ref<engine::SceneObject> m_LevelUpEffect;
    std::shared_ptr<EquipTileItem> m_LevelUpItem;
    bool m_Closable = false;

private:
    void ShowResult(int addedExp, const std::function<void()>& finish);
    engine::Sequence m_Sequence;
    engine::RoutineHandle m_WhiteMix{};
    glm::vec3 m_IconPose{0.f};
};
