/*
 * Checks MissionListBefore, the comparison that orders the mission list, on plain records without
 * a database. One test proves the properties std::stable_sort requires of it, the other fixes the
 * resulting order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "playerdata/MissionRecord.h"

namespace {
MissionRecord M(const char* name, int value, int max, bool complete, bool received) {
    MissionRecord m;
    m.name = name;
    m.value = value;
    m.max = max;
    m.isComplete = complete;
    m.isReceived = received;
    return m;
}

// Covers each state, with equal ratios from different numbers (5/10 and 1/2) and a max of 0, where
// a plain division would break the ordering.
std::vector<MissionRecord> Sample() {
    return {M("half", 5, 10, false, false),   M("taken1", 10, 10, true, true), M("ready1", 10, 10, true, false),
            M("none", 0, 10, false, false),   M("ready2", 3, 3, true, false),  M("taken2", 1, 1, true, true),
            M("most", 9, 10, false, false),   M("half2", 1, 2, false, false),  M("noTarget", 0, 0, false, false)};
}
}  // namespace

TEST(MissionOrderTest, IsAStrictWeakOrdering) {
    auto list = Sample();
    auto equiv = [](const MissionRecord& a, const MissionRecord& b) {
        return !MissionListBefore(a, b) && !MissionListBefore(b, a);
    };
    for (auto& a : list) {
        EXPECT_FALSE(MissionListBefore(a, a)) << a.name;
        for (auto& b : list) {
            if (MissionListBefore(a, b)) {
                EXPECT_FALSE(MissionListBefore(b, a)) << a.name << " " << b.name;
            }
            for (auto& c : list) {
                if (MissionListBefore(a, b) && MissionListBefore(b, c)) {
                    EXPECT_TRUE(MissionListBefore(a, c)) << a.name << b.name << c.name;
                }
                // Being tied must be transitive too. Without this, sorting has undefined behaviour
                // even if the comparison itself is transitive.
                if (equiv(a, b) && equiv(b, c)) {
                    EXPECT_TRUE(equiv(a, c)) << a.name << b.name << c.name;
                }
            }
        }
    }
}

// Unreceived, incomplete missions sort by falling value/max: 9/10, then 5/10 and 1/2, then 0/10.
// The 0/0 record goes ahead of 9/10.
TEST(MissionOrderTest, WaitingFirstReceivedLastRestByProgress) {
    auto list = Sample();
    std::stable_sort(list.begin(), list.end(), MissionListBefore);
    std::vector<std::string> names;
    for (auto& m : list) names.push_back(m.name);
    // Ties keep their order: ready1 before ready2, half before half2, taken1 before taken2.
    EXPECT_EQ(names, (std::vector<std::string>{"ready1", "ready2", "noTarget", "most", "half", "half2", "none",
                                               "taken1", "taken2"}));
}
