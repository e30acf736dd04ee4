#pragma once

#include "clientserver/Client_Camera_Path.h"

#include <cstdint>

// The camera flight a client is to play: the server's newest path and the
// script's requests to stop or skip it. The game camera takes each new
// path (by its serial) and each ending, and reports the flight over; a
// flight whose path actions are to run then tells the server (through
// Client::Camera_Path_Ended), which runs them for the local player.
class Client_Camera_Paths {
 public:
  static constexpr uint8_t MESSAGE_PATH_FINISHED = 217;

  enum class Ending { NONE, STOP, SKIP };

  // A new flight replaces any other.
  void Play(Client_Camera_Path path);
  bool Is_Playing() const { return playing; }
  const Client_Camera_Path &Current() const { return current; }
  // Rises with every path played.
  uint32_t Serial() const { return serial; }

  // Stop ends where the camera stands, skip at the last key; runActions
  // says whether the path's actions still run. Nothing while no path plays.
  void Request_Ending(Ending ending, bool runActions);
  // The pending request, cleared.
  Ending Take_Ending(bool &runActions);

  // The flight is over (its last key reached, or stopped or skipped): the
  // id of the path whose actions are to run, or -1 (not to run, or no
  // flight was playing).
  int32_t Ended(bool runActions);
  // How far the flight is, for a saved game, in milliseconds.
  void Set_Elapsed(int32_t milliseconds) { elapsed = milliseconds; }
  int32_t Elapsed() const { return elapsed; }

 private:
  Client_Camera_Path current;
  bool playing = false;
  uint32_t serial = 0;
  Ending ending = Ending::NONE;
  bool endingRunsActions = true;
  int32_t elapsed = 0;
};
