#pragma once
// What the end of a run asks of the battle around the result screen: pausing the fighters,
// reporting the failed stage and going back to the lobby.
namespace RunEnd {
void PauseAllActors(bool pause);
void NotifyFailed();
void LoadMain();
}  // namespace RunEnd
