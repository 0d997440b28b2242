#pragma once
// The row of heart icons: the first `activesCount` lit, the rest dark; hearts above the
// maximum show as "+N" beside it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class HeartToggle : public engine::ComponentT<HeartToggle> {
public:
    void ActiveHearts(int count);
    void UseHeart() { ActiveHearts(activesCount - 1); }
    int CheckValidCount(int value) const { return value < maxActivesCount ? value : maxActivesCount; }

    template <class V>
    void Fields(V& v) {
        v("m_HeartIcons", m_HeartIcons);
        v("m_ActiveSprite", m_ActiveSprite);
        v("m_InactiveSprite", m_InactiveSprite);
        v("m_Additional", m_Additional);
        v("maxActivesCount", maxActivesCount);
    }

    std::vector<engine::Ref<engine::Image>> m_HeartIcons;
    std::string m_ActiveSprite = "heart_on";
    std::string m_InactiveSprite = "heart_off";
    engine::Ref<engine::Text> m_Additional;
    int maxActivesCount = 5;
    int activesCount = 5;
};
