#pragma once
// What the scene loader needs of its loading view, bar and message text. The screen base, the
// progress bar and the text widget implement these (or an adapter component beside them does),
// so the loader depends on no widget type.
#include <string>

class ILoadingView {
public:
    virtual ~ILoadingView() = default;
    virtual void ShowWithFade(bool show, float duration) = 0;
};

class ILoadingBar {
public:
    virtual ~ILoadingBar() = default;
    virtual void SetMaxValue(float maxValue) = 0;
    virtual void SetValue(float value) = 0;
    virtual void UpdateValueWithNoAnimation(float value) = 0;
};

class ILoadingText {
public:
    virtual ~ILoadingText() = default;
    virtual void SetText(const std::string& text) = 0;
};
