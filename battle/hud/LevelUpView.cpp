/*
 * Grants the level-up rewards and plays their reveal. ShowWithLevel credits the account at once,
 * then builds one sequence: title, icon, counters, and finally the permission to close. The
 * animation only displays what has already been paid, so cutting it short changes no balance.
 * _closeAvailable is the gate between the sequence and Close.
 */
#include "battle/hud/LevelUpView.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Culture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/SoundManager.h"
#include "foundation/services/AnalyticsManager.h"
#include "playerdata/UserInfoDatabase.h"

using namespace engine;

void LevelUpView::OnCreated() {
    VoView::OnCreated();
    if (SceneObject* t = m_Title.Get()) t->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (SceneObject* t = m_LevelIcon.Get()) t->GetTransform().SetLocalScale(glm::vec3(0.f));
    for (Text* t : {m_CoinText.Get(), m_CardPointText.Get(), m_GemText.Get()})
        if (t) t->SetText("0");
    if (CanvasGroup* g = m_CloseTextCG.Get()) g->SetAlpha(0);
}

void LevelUpView::Show(bool value) {
    VoView::Show(value);
    // Each change of visibility locks closing again; only the end of the reveal unlocks it.
    _closeAvailable = false;
}

void LevelUpView::ShowWithLevel(int level, int n) {
    Show(true);
    if (CanvasGroup* g = canvasGroup()) g->SetAlpha(1);
    if (SoundManager* s = SoundManager::Instance()) s->PlayUIEffect("level_up", 1);
    if (Text* t = m_LevelText.Get()) t->SetText(std::to_string(level));
    _closeAvailable = false;

    UserInfoDatabase& account = UserInfoDatabase::Instance();
    // With the default bonuses, 2 levels give 6000 gold, 2 card points and 6 gems.
    const int coin = n * _bonusCoin, cardPoint = n * _bonusCardPoint, gem = n * _bonusGem;
    account.AddGold(coin, true);
    account.AddCardPoint(cardPoint, true);
    account.AddRuby(gem, true);
    if (LevelUpStatView* stats = m_LevelUpStatView.Get()) stats->ShowStats(n);
    AnalyticsManager::Instance().LevelUp(level);

    // A second showing replays the reveal from the start.
    m_Reveal.Kill();
    // The pop-ins scale from the present size, so a replay needs both objects back at zero.
    if (SceneObject* t = m_Title.Get()) t->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (SceneObject* t = m_LevelIcon.Get()) t->GetTransform().SetLocalScale(glm::vec3(0.f));
    if (CanvasGroup* g = m_CloseTextCG.Get()) g->SetAlpha(0);
    Sequence s = Tweens::NewSequence();
    if (SceneObject* t = m_Title.Get()) s.Append(Tweens::Scale(*t, 1.f, _popupInterval).SetEase(Ease::OutBack));
    s.AppendCallback([this] {
        if (ParticleSystem* p = m_LevelIconPss.Get()) p->Play();
    });
    if (SceneObject* t = m_LevelIcon.Get()) s.Append(Tweens::Scale(*t, 1.f, _popupInterval).SetEase(Ease::OutBack));
    s.AppendCallback([this, coin, cardPoint, gem] {
        CounterUp(coin, m_CoinText);
        CounterUp(cardPoint, m_CardPointText);
        CounterUp(gem, m_GemText);
    });
    // Holds the close back while the counters run. With the default times and both objects
    // present, closing opens after 0.5 + 0.5 + 1.5 = 2.5 s.
    s.AppendInterval(_counterUpInterval);
    s.AppendCallback([this] {
        _closeAvailable = true;
        if (CanvasGroup* g = m_CloseTextCG.Get()) Tweens::Fade(*g, 1.f, 1.f);
    });
    s.SetTarget(this);
    m_Reveal = s;
}

void LevelUpView::Close() {
    if (_closeAvailable) Show(false);
}

void LevelUpView::CounterUp(int value, Ref<Text> text) {
    if (!text || !Owner().ActiveInHierarchy()) return;
    StartRoutine(CountUp(double(value), text));
}

Routine LevelUpView::CountUp(double value, Ref<Text> text) {
    // The step is per frame, reckoned at 30 frames a second: 1.5 s makes 45 steps, so 3000 grows
    // by about 66.7 a frame.
    const double step = value / (double(_counterUpInterval) * 30.0);
    double shown = 0;
    // The min below lands exactly on the value, which ends the loop. A value of 0 never enters it,
    // and a negative one is stopped by the step test.
    while (shown != value && step > 0) {
        shown = std::min(shown + step, value);
        if (Text* t = text.Get()) t->SetText(Culture::Current().FormatNumber(std::trunc(shown), "N0"));
        co_await NextFrame{};
    }
}
