#pragma once

#include <cstdint>
#include <string>

class Keyword_Table;
class Network_Packet;
class Text_File_Parser;
class Text_File_Writer;
class Tick_Source;

// A game clock. It advances by the real time measured since its last
// advance, scaled by its speed multiplier and bounded, and stands still
// while paused or locked; pause and lock are independent and locks nest.
// Milliseconds are the authoritative time, seconds are derived from them.
//
// Three run side by side while a game is open: the application clock, the
// server clock that times the server's ticks, and the client clock, which
// chases the time stamps of the frames arriving from the server.
class Time_Manager {
 public:
  // The tick base's value while no advance has been measured.
  static constexpr uint32_t NO_TICK_BASE = 0xFFFFFFFFu;
  // The first advance after a reset or a load counts this much.
  static constexpr uint32_t FIRST_STEP_MS = 50;
  // Nothing advances a clock further in one step: a stall is not replayed.
  static constexpr uint32_t LONGEST_STEP_MS = 200;
  // An advance waits until at least this much has passed.
  static constexpr uint32_t SHORTEST_STEP_MS = 2;
  // The latest time a clock is set to, 2^21 s (about 24 days): past it a
  // second in a float no longer tells one 0.2 s server tick from the next,
  // and the milliseconds would wrap round within as long again.
  static constexpr float LATEST_TIME = 2097152.0f;
  static constexpr uint32_t LATEST_MILLISECONDS = 2097152000u;
  // Locks held at once: a save's, one for each player's clip and the game
  // set's own, nested a few deep. A lock past this is refused, so that
  // nothing can wind the count up beyond what its unlocks undo.
  static constexpr int32_t MOST_LOCKS = 1024;
  // Locks a saved clock holds at most: the save's own.
  static constexpr int32_t SAVED_LOCKS = 1;

  // Keyword ids of the saved form.
  enum Keyword : int32_t {
    CURRENT_TIME = 12001,
    TIME_MULTIPLIER = 12002,
    PAUSED = 12003,
    LOCK_COUNT = 12004,
    UPDATE_ID = 12005,
    PREVIOUS_TIME = 12006,
    ELAPSED_TIME = 12007,
  };

  // Bytes Write_To_Packet appends.
  static constexpr uint32_t PACKET_BYTES = 21;

  Time_Manager();

  static Time_Manager &Application_Clock();
  static Time_Manager &Server_Clock();
  // The one clock that chases: see Set_Chase_Target.
  static Time_Manager &Client_Clock();
  // Seconds as files and packets carry them, and back: the milliseconds
  // are pinned to their range, and to 0 for what is not a number.
  static uint32_t Seconds_To_Milliseconds(float seconds);
  static float Milliseconds_To_Seconds(uint32_t milliseconds);
  // The words of the saved form. TIME_MULTIPLIER and UPDATE_ID are known but
  // neither written nor read: a game always loads at normal speed.
  static const Keyword_Table &Keywords();

  // Not paused, not locked, speed 1, every time 0, no tick base. The chase
  // target and the tick source stay.
  void Reset();
  // Jumps to a time; the next advance counts as the first.
  void Set_Time(float seconds);
  void Update();

  void Pause();
  void Resume();
  // False, holding nothing, with MOST_LOCKS held already.
  bool Lock();
  void Unlock();
  void Unlock_All();

  // The clock's lines at the writer's indent; the enclosing block is the
  // caller's.
  void Write_State(Text_File_Writer &writer) const;
  // Reads the saved lines up to the end of the enclosing block, which the
  // caller has begun. False when the file ends first, and when a line holds
  // a time past LATEST_TIME or a lock count past SAVED_LOCKS: then the
  // refusal names the file, the line and why.
  bool Read_State(Text_File_Parser &parser, std::string &refusal);
  void Write_To_Packet(Network_Packet &packet) const;
  // False, leaving the clock as it was, when the packet ends early.
  bool Read_From_Packet(Network_Packet &packet);

  bool Is_Paused() const { return paused; }
  int32_t Lock_Count() const { return lockCount; }
  bool Is_Locked() const { return lockCount != 0; }
  bool Is_Running() const { return !paused && lockCount == 0; }
  float Multiplier() const { return multiplier; }
  void Set_Multiplier(float factor) { multiplier = factor; }
  float Current_Time() const { return currentTime; }
  uint32_t Current_Milliseconds() const { return currentMilliseconds; }
  float Previous_Time() const { return previousTime; }
  uint32_t Previous_Milliseconds() const { return previousMilliseconds; }
  float Elapsed_Time() const { return elapsedTime; }
  uint32_t Elapsed_Milliseconds() const { return elapsedMilliseconds; }
  uint32_t Tick_Base() const { return tickBase; }

  // From now on the clock reads this source; it must outlive the clock's use.
  void Set_Tick_Source(Tick_Source &source) { tickSource = &source; }
  Tick_Source &Get_Tick_Source() const { return *tickSource; }

  // A clock that stops at LATEST_TIME: the game's, whose time every save
  // holds and every load checks.
  void Stop_At_Latest_Time() { stopsAtLatest = true; }
  bool Has_Reached_Latest_Time() const { return currentMilliseconds >= LATEST_MILLISECONDS; }

  // A chasing clock runs toward its target and lands on it rather than pass
  // it, speeding up when it falls far behind.
  void Enable_Chase() { chasing = true; }
  bool Is_Chasing() const { return chasing; }
  void Set_Chase_Target(uint32_t milliseconds) { chaseTarget = milliseconds; }
  uint32_t Chase_Target() const { return chaseTarget; }

 private:
  // Waits, if need be, until the shortest step has passed.
  uint32_t Measure_Step(uint32_t &now);
  uint32_t Scale_Step(uint32_t step) const;
  uint32_t Chase_Step(uint32_t step) const;
  void Commit_Step(uint32_t step, uint32_t now);
  void Land_On(uint32_t milliseconds, uint32_t now);
  // Between running and stopped the tick base swaps between a time and the
  // interval run before the stop, so that no stopped time is counted.
  void Swap_Tick_Base();

  bool paused = false;
  int32_t lockCount = 0;
  float multiplier = 1.0f;
  float currentTime = 0.0f;
  uint32_t currentMilliseconds = 0;
  float previousTime = 0.0f;
  uint32_t previousMilliseconds = 0;
  float elapsedTime = 0.0f;
  uint32_t elapsedMilliseconds = 0;
  uint32_t tickBase = NO_TICK_BASE;

  Tick_Source *tickSource;
  bool chasing = false;
  uint32_t chaseTarget = 0;
  bool stopsAtLatest = false;
};
