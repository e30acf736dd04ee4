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
// hold the load for as long as it keeps inventing them. However progress
// is reported, the whole load is bounded: a machine may report every stage
// and value in order, each just inside the limit, so the load is overdue
// WHOLE_LOAD_LIMITS limits after it began, whatever was reported.
class Load_Progress_Watch : public CNetworkLoadProgressCallback {
 public:
  // Milliseconds; only differences count.
  using Clock = std::function<int64_t()>;

  static constexpr int32_t FIRST_STAGE = 1;
  static constexpr int32_t LAST_STAGE = 7;
  static constexpr int32_t LOWEST_VALUE = 0;
  static constexpr int32_t HIGHEST_VALUE = 100;
  // Honest loads take a small part of one limit; seven stages of a hundred
  // values each, one limit apart, would take 707.
  static constexpr int64_t WHOLE_LOAD_LIMITS = 10;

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
  // More than WHOLE_LOAD_LIMITS times the limit has passed since the watch
  // started, when the level went out to the machines to load; a restart of
  // the waits does not restart this.
  bool Is_Load_Overdue(int64_t limitMilliseconds) const;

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
  const int64_t began;
  int64_t started;
  int64_t anyAt;
  std::map<int32_t, Best> players;
  // Named in a warning once each.
  std::set<int32_t> refused;
};
