#pragma once

#include "clientserver/CNetworkLoadProgressCallback.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>

// Stands between a network session and its load-progress screen, passing
// on what a load can report, and notes when each machine's load last went
// forward: a machine that keeps sending chat or empty frames while its load
// stands still is told apart from one that loads. Progress is a report
// beyond the machine's best so far (a repeated or earlier stage and value
// is not), or its load's completion, after which nothing counts. A report
// no load makes (a stage outside 1 to 7, a value outside 0 to 100) is
// refused: counted, the values above every real one would let a machine
// hold the load for as long as it keeps inventing them.
class Load_Progress_Watch : public CNetworkLoadProgressCallback {
 public:
  // Milliseconds; only differences count.
  using Clock = std::function<int64_t()>;

  static constexpr int32_t FIRST_STAGE = 1;
  static constexpr int32_t LAST_STAGE = 7;
  static constexpr int32_t LOWEST_VALUE = 0;
  static constexpr int32_t HIGHEST_VALUE = 100;

  // The screen is borrowed and may be null; the watch starts now.
  Load_Progress_Watch(CNetworkLoadProgressCallback *screen, Clock clock);

  // The screen is closing: the watch goes on without it.
  void Forget_Screen() { screen = nullptr; }
  // Every machine's wait starts again now: the level has gone out, and
  // each machine has the limit from here to report its game loaded.
  void Restart_Waits();

  // Since the player's load last went forward (or its wait restarted), or
  // since the watch started when it never did.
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
    bool loaded = false;
    int64_t at = 0;
  };
  void Went_Forward(int32_t playerId);

  CNetworkLoadProgressCallback *screen;
  const Clock clock;
  int64_t started;
  int64_t anyAt;
  std::map<int32_t, Best> players;
  // Named in a warning once each.
  std::set<int32_t> refused;
};
