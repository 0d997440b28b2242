/*
 * Every call repaints the whole heart row from a count, so the result never depends on which icons
 * were lit before.
 */
#include "lobby/hearts/HeartToggle.h"

#include <string>

void HeartToggle::ActiveHearts(int count) {
    if (count < 0) count = 0;
    engine::Text* additional = m_Additional.Get();
    if (count > maxActivesCount) {
        if (additional) {
            additional->Owner().SetActive(true);
            additional->SetText("+" + std::to_string(count - maxActivesCount));
        }
        // With a maximum of 5, a count of 7 shows "+2" and goes on as 5, the value activesCount
        // then keeps.
        count = maxActivesCount;
    } else if (additional) {
        additional->Owner().SetActive(false);
    }
    for (auto& icon : m_HeartIcons)
        if (engine::Image* image = icon.Get()) image->SetSprite(m_InactiveSprite);
    for (int i = 0; i < count && i < int(m_HeartIcons.size()); ++i)
        if (engine::Image* image = m_HeartIcons[size_t(i)].Get()) image->SetSprite(m_ActiveSprite);
    activesCount = count;
}
