/*
 * Keeps one process-wide pointer to the current session; Install hands back the previous one so a
 * caller can restore it.
 */
#include "terrain/Load_Progress_Network.h"

namespace {

Load_Progress_Network *installed = nullptr;

}  // namespace

Load_Progress_Network *Load_Progress_Network::Installed() { return installed; }

Load_Progress_Network *Load_Progress_Network::Install(Load_Progress_Network *const network) {
  Load_Progress_Network *const before = installed;
  installed = network;
  return before;
}
