#include "playerdata/MissionRecord.h"

namespace {
// 0: reward waiting, 1: in progress, 2: reward taken.
int Rank(const MissionRecord& m) {
    if (m.isComplete && !m.isReceived) return 0;
    if (m.isReceived) return 2;
    return 1;
}

// A mission without a target counts as done rather than dividing by zero.
float Progress(const MissionRecord& m) {
    if (m.max <= 0) return 1.f;
    return static_cast<float>(m.value) / static_cast<float>(m.max);
}
}  // namespace

bool MissionListBefore(const MissionRecord& a, const MissionRecord& b) {
    int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return ra < rb;
    if (ra != 1) return false;
    return Progress(a) > Progress(b);
}
