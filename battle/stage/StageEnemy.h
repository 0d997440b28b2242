#pragma once
// An enemy kind of a major stage's fights and the minor stages it may appear in, written as a
// range text such as "1-10,15,31-35".
#include <array>
#include <string>

#include "engine/db/Column.h"

class StageEnemy {
public:
    static constexpr int MAX_STAGE = 50;

    StageEnemy() = default;
    StageEnemy(std::string prefab, std::string range) : m_Prefab{std::move(prefab)}, m_StageRange(std::move(range)) {}

    // Flags for minor stages 0..MAX_STAGE, parsed from m_StageRange the first time they are asked for.
    const std::array<bool, MAX_STAGE + 1>& appearanceStages();

    // The parse itself; bad elements are logged and skipped.
    static std::array<bool, MAX_STAGE + 1> ParseRange(const std::string& range);

    engine::TemplateRef m_Prefab;  // the enemy's template (the EnemyInfo row's prefab name)
    std::string m_StageRange;

private:
    std::array<bool, MAX_STAGE + 1> m_AppearanceStages{};
    bool m_Parsed = false;
};
