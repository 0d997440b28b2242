#pragma once
// The account level: its number and a bar filled by the experience within the level. Adding
// experience animates the bar; each wrap at full is one level up, and when the bar settles the
// levels gained are paid one card point each and reported to the caller. The account's own
// experience is the caller's business: the gauge only shows it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "foundation/views/ProgressBar.h"

class LevelGauge : public engine::ComponentT<LevelGauge> {
public:
    // (reached level, levels gained)
    using Callback = std::function<void(int, int)>;

    // Out-quint, 1 s below full.
    void StartUp() override;

    void InitWithDBExp();
    void InitWithExp(int exp);
    // Animates the bar by `exp`. `immediately` makes every later change of this bar take
    // 0.001 s. The total never passes the level-100 threshold, so level 100 is the last one.
    void AddExp(int exp, Callback callback, bool immediately);

    int CurrLevel() const { return m_CurrLevel; }
    int CurrExp() const { return m_CurrExp; }

    template <class V>
    void Fields(V& v) {
        v("m_ExpProgressBar", m_ExpProgressBar);
        v("m_LevelText", m_LevelText);
        v("m_CurrLevel", m_CurrLevel);
        v("m_CurrLevelExp", m_CurrLevelExp);
        v("m_NextLevelExp", m_NextLevelExp);
        v("m_CurrExp", m_CurrExp);
    }

    engine::Ref<Lumbra::ProgressBar> m_ExpProgressBar;
    engine::Ref<engine::Text> m_LevelText;
    int m_CurrLevel = 1;
    int m_CurrLevelExp = 0;
    int m_NextLevelExp = 0;
    int m_CurrExp = 0;

private:
    void ShowLevel();
    void Settle(uint64_t run, Callback& callback);
    int m_LevelUpCount = 0;
    // Each AddExp is one run; the bar may report the end of a run more than once (several
    // moves of it end together), and a later run supersedes an unfinished one.
    uint64_t m_Run = 0;
};
