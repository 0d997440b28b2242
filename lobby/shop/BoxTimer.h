#pragma once
// A shop box's free-open cooldown: the finish time in a Timer row, the countdown text, and the
// box button switching between its free and its gem action.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

class BoxTimer : public engine::ComponentT<BoxTimer> {
public:
    void StartUp() override;

    void InitButtonAction();
    int LoadFinishTime();
    void SaveFinishTime();
    void ActiveNoGemButton();
    void ActiveGemButton();
    void StartCountDown();
    void CountDown();
    void RefreshTimerText(int remainSeconds);
    void SetTimerToZero() { RefreshTimerText(0); }
    void OpenBoxUsingGem();
    void OpenBoxWithoutGem();
    void RegisterNotification();
    bool IsPassedFinishTime() const;
    int GetAfterSeconds() const { return rewardDay * 86400 + rewardHour * 3600 + rewardMin * 60; }
    // "{0}d, {1}h" with whole days, else "{0}h {1}m {2}s".
    static std::string FormatRemain(int remainSeconds);

    engine::Ref<engine::Button> m_BoxOpenButton;
    engine::Ref<engine::Text> m_TimerText;
    engine::Ref<engine::SceneObject> m_GemButtonTextArea, m_NoGemButtonTextArea;
    std::function<void()> m_UseGemEvent, m_NonGemEvent;
    std::function<void()> m_UseGemAction, m_NonGemAction;
    bool canOpenBoxWithoutGem = false;
    int rewardDay = 0, rewardHour = 0, rewardMin = 0;
    std::string DBKey;
    std::string notiTitleKey, notiDescKey;
    int finishTimeSeconds = 0;
    std::string countDownMethod = "CountDown";

private:
    void SetClick(const std::function<void()>& action);
    bool m_CountingDown = false;
};
