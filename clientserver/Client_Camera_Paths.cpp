/*
 * Keeps one flight and one pending ending, each in a single slot that a newer one overwrites.
 */
#include "clientserver/Client_Camera_Paths.h"

#include <utility>

void Client_Camera_Paths::Play(Client_Camera_Path path) {
  current = std::move(path);
  playing = true;
  ++serial;
  // A request meant for the replaced flight must not end this one.
  ending = Ending::NONE;
  elapsed = current.startOffset;
}

void Client_Camera_Paths::Request_Ending(const Ending requested, const bool runActions) {
  if (!playing) {
    return;
  }
  ending = requested;
  endingRunsActions = runActions;
}

Client_Camera_Paths::Ending Client_Camera_Paths::Take_Ending(bool &runActions) {
  const Ending taken = ending;
  // Set even when nothing is pending, so meaningful only if the result is not NONE.
  runActions = endingRunsActions;
  ending = Ending::NONE;
  return taken;
}

int32_t Client_Camera_Paths::Ended(const bool runActions) {
  // A repeated call yields -1, so one flight's actions are not reported twice.
  if (!playing) {
    return -1;
  }
  playing = false;
  ending = Ending::NONE;
  return runActions ? current.pathId : -1;
}
