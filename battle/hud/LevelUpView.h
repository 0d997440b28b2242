#pragma once
// The level-up reward: per level gained 3000 gold, 1 card point, 3 gems and one random stat
// point, granted when the screen shows (without events: the screen counts the amounts up
// itself). The title and the level icon pop in, the amounts count up, and only then may a tap
// close it.
#include "battle/hud/LevelUpStatView.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/routines/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/VoView.h"

class LevelUpView : public engine::ComponentT<LevelUpView, VoView> {
public:
    void OnCreated() override;
    void Show(bool value) override;
    void ShowWithLevel(int level, int levelUpCount);
    // Hides the screen once it may be closed.
    void Close();
    // Counts `text` up from 0 to `value` over `_counterUpInterval` s ("N0").
    void CounterUp(int value, engine::Ref<engine::Text> text);
    bool CloseAvailable() const { return _closeAvailable; }

    template <class V>
    void Fields(V& v) {
        VoView::Fields(v);
        v("m_LevelIconPss", m_LevelIconPss);
        v("m_Title", m_Title);
        v("m_LevelIcon", m_LevelIcon);
        v("m_LevelText", m_LevelText);
        v("m_CoinText", m_CoinText);
        v("m_CardPointText", m_CardPointText);
        v("m_GemText", m_GemText);
        v("m_CloseTextCG", m_CloseTextCG);
        v("m_LevelUpStatView", m_LevelUpStatView);
        v("_popupInterval", _popupInterval);
        v("_counterUpInterval", _counterUpInterval);
        v("_bonusCoin", _bonusCoin);
        v("_bonusCardPoint", _bonusCardPoint);
        v("_bonusGem", _bonusGem);
    }

    engine::Ref<engine::ParticleSystem> m_LevelIconPss;
    engine::Ref<engine::SceneObject> m_Title, m_LevelIcon;
    engine::Ref<engine::Text> m_LevelText, m_CoinText, m_CardPointText, m_GemText;
    engine::Ref<engine::CanvasGroup> m_CloseTextCG;
    engine::Ref<LevelUpStatView> m_LevelUpStatView;
    float _popupInterval = 0.5f;
    float _counterUpInterval = 1.5f;
    int _bonusCoin = 3000;
    int _bonusCardPoint = 1;
    int _bonusGem = 3;
    bool _closeAvailable = false;

private:
    engine::Routine CountUp(double value, engine::Ref<engine::Text> text);
    engine::Sequence m_Reveal;
};
