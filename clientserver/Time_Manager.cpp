#include "clientserver/Time_Manager.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Tick_Source.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"

#include <algorithm>
#include <cmath>

namespace {

// A chasing clock this far short of its target runs faster.
constexpr uint32_t CHASE_SLACK_MS = 300;
constexpr double CHASE_BASE_FACTOR = 1.5;
constexpr double CHASE_FACTOR_PER_MS = 0.0005;
constexpr double CHASE_MAX_FACTOR = 2.5;

// factor x step truncated, at least 1, whatever the factor holds.
uint32_t Scaled(const double factor, const uint32_t step) {
  const double scaled = factor * step;
  if (!(scaled >= 1.0)) {
    return 1;
  }
  return scaled >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(scaled);
}

// The line as the parser read it, without its line end, and why it is
// refused.
std::string Refused_Line(const Text_File_Parser &parser, const std::string &why) {
  std::string located = parser.Get_Located_Line();
  while (!located.empty() && (located.back() == '\n' || located.back() == '\r')) {
    located.pop_back();
  }
  return located + " : " + why;
}

}  // namespace

Time_Manager::Time_Manager() : tickSource(&Tick_Source::System()) {}

// Times come from files and peers too: anything that is not a number or
// lies outside the millisecond range is pinned to the range's ends.
uint32_t Time_Manager::Seconds_To_Milliseconds(const float seconds) {
  const float milliseconds = seconds * 1000.0f;
  if (!(milliseconds >= 1.0f)) {
    return 0;
  }
  if (milliseconds >= 4294967296.0f) {
    return 0xFFFFFFFFu;
  }
  return static_cast<uint32_t>(milliseconds);
}

float Time_Manager::Milliseconds_To_Seconds(const uint32_t milliseconds) {
  return static_cast<float>(static_cast<double>(milliseconds) * 0.001);
}

Time_Manager &Time_Manager::Application_Clock() {
  static Time_Manager clock;
  return clock;
}

Time_Manager &Time_Manager::Server_Clock() {
  static Time_Manager clock = [] {
    Time_Manager game;
    game.Stop_At_Latest_Time();
    return game;
  }();
  return clock;
}

Time_Manager &Time_Manager::Client_Clock() {
  static Time_Manager clock = [] {
    Time_Manager chasing;
    chasing.Enable_Chase();
    return chasing;
  }();
  return clock;
}

const Keyword_Table &Time_Manager::Keywords() {
  static const Keyword_Table table = {
      {CURRENT_TIME, "CURRENT_TIME"}, {TIME_MULTIPLIER, "TIME_MULTIPLIER"}, {PAUSED, "PAUSED"},
      {LOCK_COUNT, "LOCK_COUNT"},     {UPDATE_ID, "UPDATE_ID"},             {PREVIOUS_TIME, "PREVIOUS_TIME"},
      {ELAPSED_TIME, "ELAPSED_TIME"},
  };
  return table;
}

void Time_Manager::Reset() {
  paused = false;
  lockCount = 0;
  multiplier = 1.0f;
  Set_Time(0.0f);
}

void Time_Manager::Set_Time(const float seconds) {
  currentTime = seconds;
  previousTime = seconds;
  currentMilliseconds = Seconds_To_Milliseconds(seconds);
  previousMilliseconds = currentMilliseconds;
  elapsedTime = 0.0f;
  elapsedMilliseconds = 0;
  tickBase = NO_TICK_BASE;
}

void Time_Manager::Update() {
  if (!Is_Running()) {
    return;
  }
  uint32_t now = 0;
  const uint32_t step = Measure_Step(now);
  const uint32_t scaled = Scale_Step(step);
  if (!chasing) {
    Commit_Step(scaled, now);
    return;
  }
  if (chaseTarget < currentMilliseconds) {
    // Only a confused sender puts the target behind us; go back to it.
    Land_On(chaseTarget, now);
    return;
  }
  Commit_Step(Chase_Step(scaled), now);
}

uint32_t Time_Manager::Measure_Step(uint32_t &now) {
  now = tickSource->Now();
  if (tickBase == NO_TICK_BASE) {
    return FIRST_STEP_MS;
  }
  for (;; now = tickSource->Now()) {
    const uint32_t elapsed = now - tickBase;
    if (elapsed >= SHORTEST_STEP_MS) {
      return std::min(elapsed, LONGEST_STEP_MS);
    }
    tickSource->Wait();
  }
}

uint32_t Time_Manager::Scale_Step(const uint32_t step) const {
  return Scaled(multiplier, step);
}

uint32_t Time_Manager::Chase_Step(const uint32_t step) const {
  const uint64_t reached = uint64_t{currentMilliseconds} + step;
  if (reached >= chaseTarget) {
    return chaseTarget - currentMilliseconds;
  }
  const uint64_t gap = chaseTarget - reached;
  if (gap <= CHASE_SLACK_MS) {
    return step;
  }
  const double factor =
      std::min(CHASE_BASE_FACTOR + CHASE_FACTOR_PER_MS * static_cast<double>(gap - CHASE_SLACK_MS), CHASE_MAX_FACTOR);
  const uint32_t faster = Scaled(factor, step);
  return std::min(faster, chaseTarget - currentMilliseconds);
}

void Time_Manager::Commit_Step(uint32_t step, const uint32_t now) {
  if (stopsAtLatest) {
    step = currentMilliseconds >= LATEST_MILLISECONDS ? 0 : std::min(step, LATEST_MILLISECONDS - currentMilliseconds);
  }
  const uint32_t reached = currentMilliseconds + step;
  previousMilliseconds = currentMilliseconds;
  tickBase = now;
  elapsedMilliseconds = step;
  elapsedTime = static_cast<float>(step * 0.001);
  currentMilliseconds = reached;
  previousTime = currentTime;
  currentTime = Milliseconds_To_Seconds(reached);
}

void Time_Manager::Land_On(const uint32_t milliseconds, const uint32_t now) {
  previousMilliseconds = currentMilliseconds;
  tickBase = now;
  elapsedMilliseconds = 0;
  elapsedTime = 0.0f;
  currentMilliseconds = milliseconds;
  previousTime = currentTime;
  currentTime = Milliseconds_To_Seconds(milliseconds);
}

void Time_Manager::Swap_Tick_Base() {
  if (tickBase != NO_TICK_BASE) {
    tickBase = tickSource->Now() - tickBase;
  }
}

void Time_Manager::Pause() {
  if (paused) {
    return;
  }
  paused = true;
  if (lockCount <= 0) {
    Swap_Tick_Base();
  }
}

void Time_Manager::Resume() {
  if (!paused) {
    return;
  }
  paused = false;
  if (lockCount <= 0) {
    Swap_Tick_Base();
  }
}

bool Time_Manager::Lock() {
  if (lockCount >= MOST_LOCKS) {
    return false;
  }
  ++lockCount;
  if (lockCount == 1 && !paused) {
    Swap_Tick_Base();
  }
  return true;
}

void Time_Manager::Unlock() {
  if (lockCount <= 0) {
    return;
  }
  --lockCount;
  if (lockCount == 0 && !paused) {
    Swap_Tick_Base();
  }
}

void Time_Manager::Unlock_All() {
  while (lockCount > 0) {
    Unlock();
  }
}

void Time_Manager::Write_State(Text_File_Writer &writer) const {
  writer.Add_Keyword_Table(&Keywords());
  writer.Write_Indented_Keyword(CURRENT_TIME, NO_LINE_END);
  writer.Write_Float(currentTime, LINE_END);
  writer.Write_Indented_Keyword(PREVIOUS_TIME, NO_LINE_END);
  writer.Write_Float(previousTime, LINE_END);
  writer.Write_Indented_Keyword(ELAPSED_TIME, NO_LINE_END);
  writer.Write_Float(elapsedTime, LINE_END);
  if (paused) {
    writer.Write_Indented_Keyword(PAUSED, NO_LINE_END);
    writer.Write_Int(1, LINE_END);
  }
  // Only the save's own lock is written: the others belong to connections,
  // clips and a congested network, none of which a load brings back to
  // undo them.
  if (lockCount > 0) {
    writer.Write_Indented_Keyword(LOCK_COUNT, NO_LINE_END);
    writer.Write_Int(std::min(lockCount, SAVED_LOCKS), LINE_END);
  }
}

bool Time_Manager::Read_State(Text_File_Parser &parser, std::string &refusal) {
  Reset();
  refusal.clear();
  parser.Add_Keyword_Table(&Keywords());
  while (parser.Next_Keyword()) {
    switch (parser.Get_Keyword()) {
      case END_OF_BLOCK:
        return true;
      case CURRENT_TIME: {
        // A clock set past its range, or before its start, never reaches
        // the time of its next tick.
        float seconds = 0.0f;
        parser.Read_Float(seconds, CONSUME);
        if (!(seconds >= 0.0f && seconds <= LATEST_TIME)) {
          refusal = Refused_Line(parser, "a time must lie between 0 and " + std::to_string(static_cast<int64_t>(LATEST_TIME)) +
                                             " seconds");
          return false;
        }
        Set_Time(seconds);
        break;
      }
      case PAUSED:
        parser.Read_Bool(paused, CONSUME);
        break;
      case LOCK_COUNT: {
        // The load undoes the save's own lock and no other: a count below 0
        // is never unlocked, and one above the save's would hold the clock
        // for good.
        int32_t count = 0;
        parser.Read_Int(count, CONSUME);
        if (count < 0 || count > SAVED_LOCKS) {
          refusal = Refused_Line(parser, "a lock count must lie between 0 and " + std::to_string(SAVED_LOCKS));
          return false;
        }
        lockCount = count;
        break;
      }
      case PREVIOUS_TIME:
        parser.Read_Float(previousTime, CONSUME);
        break;
      case ELAPSED_TIME:
        parser.Read_Float(elapsedTime, CONSUME);
        break;
      default:
        break;
    }
  }
  return false;
}

void Time_Manager::Write_To_Packet(Network_Packet &packet) const {
  packet.Write_Float(currentTime);
  packet.Write_Float(previousTime);
  packet.Write_Float(elapsedTime);
  packet.Write_Float(multiplier);
  const uint8_t pausedByte = paused ? 1 : 0;
  packet.Write_Bytes(&pausedByte, 1);
  packet.Write_Int32(lockCount);
}

bool Time_Manager::Read_From_Packet(Network_Packet &packet) {
  const float current = packet.Read_Float();
  const float previous = packet.Read_Float();
  const float elapsed = packet.Read_Float();
  const float factor = packet.Read_Float();
  uint8_t pausedByte = 0;
  packet.Read_Bytes(&pausedByte, 1);
  const int32_t locks = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  // A clock no host of this program can hold: past its range it never
  // reaches its next tick, and a lock count past the most never unwinds.
  if (!(current >= 0.0f && current <= LATEST_TIME) || locks < 0 || locks > MOST_LOCKS) {
    return false;
  }
  Set_Time(current);
  previousTime = previous;
  elapsedTime = elapsed;
  multiplier = factor;
  paused = pausedByte != 0;
  lockCount = locks;
  return true;
}
