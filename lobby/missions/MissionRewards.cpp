/*
 * Splits reward texts into kind and number for both the preview and the payout, so the two read a
 * mission alike.
 */
#include "lobby/missions/MissionRewards.h"

#include <charconv>

#include "engine/platform/Log.h"

std::string RewardKind(const std::string& typeWithId) { return typeWithId.substr(0, typeWithId.find('_')); }

MissionRewards ParseRewards(const std::vector<std::string>& rewards) {
    MissionRewards parsed;
    for (size_t i = 0; i < rewards.size(); ++i) {
        const std::string& text = rewards[i];
        const size_t cut = text.find('_');
        int amount = 0;
        bool read = false;
        if (cut != std::string::npos) {
            const char* first = text.data() + cut + 1;
            const char* last = text.data() + text.size();
            // A second "_" ends the number, so "weapon_2_x" gives 2.
            const size_t next = text.find('_', cut + 1);
            if (next != std::string::npos) last = text.data() + next;
            read = std::from_chars(first, last, amount).ec == std::errc{};
            if (!read) amount = 0;
        }
        // Zero is a real amount: an equipment reward's number is the item's grade, 0 the first.
        if (!read) engine::Log::Warning("Mission reward '" + text + "' has no amount");
        // "gold_500" at position 0 becomes "gold_0" with 500. An unreadable entry stays in the
        // list with amount 0.
        parsed.emplace_back(text.substr(0, cut) + "_" + std::to_string(i), amount);
    }
    return parsed;
}
