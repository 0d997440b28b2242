#pragma once
// A date and time as the device writes it by default (its general short date and long time),
// for texts that are shown or stored as a label only, never read back.
//   en-US             12/26/2026 6:05:09 PM      ko-KR  2026-12-26 오후 6:05:09
//   ja-JP             2026/12/26 18:05:09        de-DE  26.12.2026 18:05:09
//   fr-FR             26/12/2026 18:05:09        ru-RU  26.12.2026 18:05:09
//   invariant         12/26/2026 18:05:09
#include <string>

#include "engine/platform/Culture.h"

namespace engine {

// `localSeconds`: seconds since 1970-01-01 00:00 of local time (`Clock::LocalNow()`).
std::string FormatGeneralDateTime(double localSeconds, const Culture& culture = Culture::Current());

}  // namespace engine
