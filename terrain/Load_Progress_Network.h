#pragma once

#include <cstdint>

// The network session of a game loading over the network: a host sends its
// progress to every player, a client to the host. Its presence keeps the
// progress widgets hidden.
class Load_Progress_Network {
 public:
  virtual ~Load_Progress_Network() = default;
  // stage is the loading pass (4 to 7), percent its progress.
  virtual void Send_Load_Progress(int32_t stage, int32_t percent) = 0;
  // Handles the session's queued network items.
  virtual void Pump() = 0;

  // The session every map load reports to while a network game loads;
  // null (the default) for a game on this machine alone. Borrowed; returns
  // the one installed before.
  static Load_Progress_Network *Installed();
  static Load_Progress_Network *Install(Load_Progress_Network *network);
};
