#pragma once

#include "clientserver/Tick_Source.h"

#include <cstdint>
#include <memory>
#include <vector>

class Client;
class Server;
class Loop_Client_World;
class Loop_Client_Object;
class Loop_Server_World;
class Loop_Server_Object;

// A Server and a Client in one process, joined by direct calls and run on
// a clock the simulation drives: each step is one application frame of a
// fixed length of simulated time, so a run takes no wall time to speak of
// and gives the same figures every time. Test objects on the server send
// their state every tick (unless idle) and their client twins answer.
struct Loop_Settings {
  // A game clock waits for 2 ms to pass; a frame must give it that.
  static constexpr uint32_t SHORTEST_FRAME_MS = 2;
  static constexpr uint32_t LONGEST_FRAME_MS = 1000;

  double seconds = 10.0;
  // One of the game's speeds: 0.5, 1 or 2.
  float speed = 1.0f;
  // Simulated seconds after which the client asks for a pause; below 0: never.
  double pauseAt = -1.0;
  int32_t objects = 3;
  bool idleObjects = false;
  // Kept within the bounds above.
  uint32_t frameMilliseconds = 16;
};

// What the run looks like after a step.
struct Loop_Reading {
  uint32_t realMilliseconds = 0;
  uint32_t serverMilliseconds = 0;
  uint32_t clientMilliseconds = 0;
  uint32_t chaseTarget = 0;
  float serverSpeed = 1.0f;
  float clientSpeed = 1.0f;
  int32_t ticks = 0;
  int32_t framesSent = 0;
  int32_t framesPlayed = 0;
  int32_t updatesPlayed = 0;
  int32_t repliesReceived = 0;
  bool serverPaused = false;
  bool clientRunning = false;
};

class Loop_Simulation {
 public:
  explicit Loop_Simulation(const Loop_Settings &settings);
  Loop_Simulation(const Loop_Simulation &) = delete;
  Loop_Simulation &operator=(const Loop_Simulation &) = delete;
  // Gives the game clocks back to the system's tick count.
  ~Loop_Simulation();

  // One application frame.
  void Step();
  bool Finished() const;
  Loop_Reading Read() const;

 private:
  class Simulated_Ticks : public Tick_Source {
   public:
    uint32_t Now() override { return now; }
    uint32_t now = 0;
  };

  void Start_Game();
  void Request_Speed();

  const Loop_Settings settings;
  const uint32_t frameMilliseconds;
  Simulated_Ticks ticks;
  uint32_t realMilliseconds = 0;
  bool pauseRequested = false;
  std::unique_ptr<Loop_Server_World> serverWorld;
  std::unique_ptr<Loop_Client_World> clientWorld;
  std::unique_ptr<Server> server;
  std::unique_ptr<Client> client;
  std::vector<std::unique_ptr<Loop_Server_Object>> serverObjects;
  std::vector<std::unique_ptr<Loop_Client_Object>> clientObjects;
  std::unique_ptr<Loop_Server_Object> player;
};
