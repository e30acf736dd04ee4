/*
 * Filters load reports on their way to the screen and keeps three kinds of time: when the watch
 * began, when the waits last restarted, and when progress last came, for each player and overall.
 * Reports move these times; the queries only compare them with the clock.
 */
#include "frontend/Load_Progress_Watch.h"

#include <cstdio>
#include <utility>

// The clock is declared before the times and so is ready when they are first read.
Load_Progress_Watch::Load_Progress_Watch(CNetworkLoadProgressCallback *const screen_, Clock clock_)
    : screen(screen_), clock(std::move(clock_)), began(clock()), started(began), anyAt(began) {}

// Players without an entry are covered by started; began is left alone, so the overall bound keeps
// running.
void Load_Progress_Watch::Restart_Waits() {
  started = clock();
  anyAt = started;
  for (auto &[playerId, best] : players) {
    best.at = started;
  }
}

int64_t Load_Progress_Watch::Milliseconds_Since_Progress(const int32_t playerId) const {
  const auto found = players.find(playerId);
  return clock() - (found != players.end() ? found->second.at : started);
}

int64_t Load_Progress_Watch::Milliseconds_Since_Any_Progress() const { return clock() - anyAt; }

bool Load_Progress_Watch::Is_Load_Overdue(const int64_t limitMilliseconds) const {
  // With a limit of 60,000 ms the load is overdue after 600,000 ms, not at exactly that.
  return clock() - began > WHOLE_LOAD_LIMITS * limitMilliseconds;
}

void Load_Progress_Watch::Went_Forward(const int32_t playerId) {
  anyAt = clock();
  players[playerId].at = anyAt;
}

void Load_Progress_Watch::OnPlayerLoaded(const int32_t playerId) {
  Best &best = players[playerId];
  // Only the first completion moves the times, but repeats still reach the screen.
  if (!best.loaded) {
    best.loaded = true;
    Went_Forward(playerId);
  }
  if (screen != nullptr) {
    screen->OnPlayerLoaded(playerId);
  }
}

void Load_Progress_Watch::OnLoadProgress(const int32_t playerId, const int32_t stage, const int32_t value) {
  if (stage < FIRST_STAGE || stage > LAST_STAGE || value < LOWEST_VALUE || value > HIGHEST_VALUE) {
    if (refused.insert(playerId).second) {
      std::fprintf(stderr,
                   "quellvane: warning: player %d reported load stage %d at %d, which no load reaches; "
                   "such reports are ignored\n",
                   playerId, stage, value);
    }
    return;
  }
  const auto found = players.find(playerId);
  const bool first = found == players.end();
  // Pairs compare by stage first: after stage 2 at 90, stage 3 at 0 counts. A player's first
  // report counts whatever its value.
  if (first || (!found->second.loaded && std::pair(stage, value) > std::pair(found->second.stage, found->second.value))) {
    Best &best = players[playerId];
    best.stage = stage;
    best.value = value;
    Went_Forward(playerId);
  }
  if (screen != nullptr) {
    screen->OnLoadProgress(playerId, stage, value);
  }
}

void Load_Progress_Watch::OnPlayerRemoved(const int32_t playerId) {
  // With the entry gone, a later report under this id counts as a first one.
  players.erase(playerId);
  anyAt = clock();
  if (screen != nullptr) {
    screen->OnPlayerRemoved(playerId);
  }
}
