#pragma once

#include "clientserver/CNetworkLoadProgressCallback.h"

#include <cstdint>
#include <functional>
#include <map>

// Stands between a network session and its load-progress screen, passing
// everything on, and notes when each machine's load last went forward: a
// machine that keeps sending chat or empty frames while its load stands
// still is told apart from one that loads. Progress is a report beyond the
// machine's best so far (a repeated or earlier stage and value is not), or
// its load's completion.
class Load_Progress_Watch : public CNetworkLoadProgressCallback {
 public:
  // Milliseconds; only differences count.
  using Clock = std::function<int64_t()>;

  // The screen is borrowed and may be null; the watch starts now.
  Load_Progress_Watch(CNetworkLoadProgressCallback *screen, Clock clock);

  // Since the player's load last went forward, or since the watch started
  // when it never did.
  int64_t Milliseconds_Since_Progress(int32_t playerId) const;
  // Since any machine's load went forward, or a machine left the load.
  int64_t Milliseconds_Since_Any_Progress() const;

  void OnPlayerLoaded(int32_t playerId) override;
  void OnLoadProgress(int32_t playerId, int32_t stage, int32_t value) override;
  void OnPlayerRemoved(int32_t playerId) override;

 private:
  struct Best {
    int32_t stage = 0;
    int32_t value = 0;
    int64_t at = 0;
  };
  void Went_Forward(int32_t playerId);

  CNetworkLoadProgressCallback *const screen;
  const Clock clock;
  const int64_t started;
  int64_t anyAt;
  std::map<int32_t, Best> players;
};
