#pragma once
// The platform's rate-the-app prompt with the game's texts (`Utility::ShowRateMyApp`).
class RateMyApp {
public:
    static void Show();
};
