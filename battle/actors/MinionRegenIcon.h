#pragma once
// One minion's tile in the battle screen's revive strip: the minion item's icon, white while
// the minion lives; grey with the minor stages left and a filling bar while it is dead.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class MinionRegenIcon : public engine::ComponentT<MinionRegenIcon> {
public:
    void Initialize(const std::string& icon);
    void SetAlive();
    void SetDead(bool isMainMinion);
    void SetProgress(int passedStageCount);
    void SetReviveInterval(int interval) { _reviveInterval = float(interval); }

    template <class V>
    void Fields(V& v) {
        v("m_Icon", m_Icon);
        v("m_Progress", m_Progress);
        v("m_RemainStageText", m_RemainStageText);
        v("_deadColor", _deadColor);
        v("_reviveInterval", _reviveInterval);
    }

    engine::Ref<engine::Image> m_Icon, m_Progress;
    engine::Ref<engine::Text> m_RemainStageText;
    engine::Color _deadColor{130.f / 255.f, 130.f / 255.f, 130.f / 255.f, 1.f};
    float _reviveInterval = 3;
};

// Marks the strip under which the actor manager places the tiles.
class MinionRegenProgress : public engine::ComponentT<MinionRegenProgress> {
public:
    template <class V>
    void Fields(V&) {}
};
