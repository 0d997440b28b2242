#pragma once
// One row of the lobby's mission list, as the list builds it from a mission record.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class MissionData {
public:
    enum class Type { DAILY = 0, ACHIEVEMENT = 1 };

    // Sets nothing: the list fills every field it shows.
    MissionData() = default;

    std::string name;
    Type type = Type::DAILY;
    std::string category;
    const engine::Sprite* icon = nullptr;
    std::string titleKey;
    std::string descriptionKey;
    int value = 0;
    int targetValue = 0;
    std::vector<std::string> rewards;
    std::function<void()> receiveAction;
    bool isCompleted = false;
    bool isReceived = false;
};
