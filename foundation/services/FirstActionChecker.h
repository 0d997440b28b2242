#pragma once
// Turns store visits and completed purchases into first-time and repeat events, counting them
// in the stored settings "FIRST_ENTER_STORE" and "PURCHASE_COUNT".
class FirstActionChecker {
public:
    static void EnterToStore();
    // A store purchase completed.
    static void Purchase();
};
