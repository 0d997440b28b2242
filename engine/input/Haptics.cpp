/*
 * Appends each request to one process-wide list, then passes it to the backend if one is set; the
 * backend is only borrowed, so it must stay alive until replaced.
 */
#include "engine/input/Haptics.h"
#include <cstddef>

namespace engine {
namespace {
std::vector<HapticType>& Recorded() {
    static std::vector<HapticType> calls;
    return calls;
}
IHapticsBackend* g_Backend = nullptr;
constexpr std::size_t kMaxRecorded = 1024;  // a long session must not grow it without bound
}  // namespace

void Haptics::Play(HapticType type) {
    auto& calls = Recorded();
    // Drops the oldest, leaving the latest 1024.
    if (calls.size() >= kMaxRecorded) calls.erase(calls.begin());
    calls.push_back(type);
    if (g_Backend) g_Backend->Play(type);
}

const std::vector<HapticType>& Haptics::Calls() { return Recorded(); }
void Haptics::ClearCalls() { Recorded().clear(); }
void Haptics::SetBackend(IHapticsBackend* backend) { g_Backend = backend; }

}  // namespace engine
