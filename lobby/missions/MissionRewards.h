#pragma once
// A mission's rewards as texts "kind_amount" ("gold_500", "weapon_2"), parsed into entries
// keyed "kind_position" so two rewards of one kind stay apart, in the order the row lists them.
#include <string>
#include <utility>
#include <vector>

using MissionRewards = std::vector<std::pair<std::string, int>>;

// The text before the first "_" (all of it when there is none).
std::string RewardKind(const std::string& typeWithId);
MissionRewards ParseRewards(const std::vector<std::string>& rewards);
