/*
 * Runs a Server and a Client against each other on simulated time, with small test objects that
 * make the traffic measurable. The constructor puts the shared clocks on the simulated ticks,
 * builds both sides and their paired objects, and starts the game; each Step then advances time by
 * one frame. A server object writes a numbered state, its twin with the same network id counts it
 * and sends the number back, and the server object counts that answer. Read gathers these counts
 * and the clocks' state, and the destructor takes the objects down before the two sides.
 */
#include "clientserver/Loop_Simulation.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Client_World.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_World.h"
#include "clientserver/Time_Manager.h"

#include <algorithm>

namespace {

// A test object's state update, and its twin's answer.
constexpr uint8_t STATE_UPDATE = 212;
constexpr uint8_t STATE_ANSWER = 201;

}  // namespace

// Sends its state every tick unless idle; counts its twin's answers.
class Loop_Server_Object : public Server_Side_Object {
 public:
  Loop_Server_Object(const int32_t networkId, const bool idle) : Server_Side_Object(networkId), idle(idle) {}

  // Only asks for an update to be queued; the content comes from Write_Update.
  void Tick() {
    if (!idle) {
      Server::Instance()->Queue_State_Update(Network_Id(), 1, STATE_UPDATE);
    }
  }

  // Counts up before writing, so the first update carries 1 and serial is always the number last
  // written.
  void Write_Update(Network_Packet &packet, uint8_t) override { packet.Write_Int32(++serial); }

  // Takes an answer to the latest update or an earlier one, since answers may lag behind. With
  // serial at 5, an answer to 3 counts, while 6 is refused because no such update was written.
  bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    const int32_t answered = packet.Read_Int32();
    if (packet.Has_Error() || type != STATE_ANSWER || answered > serial) {
      return false;
    }
    ++answers;
    return true;
  }

  int32_t Answers() const { return answers; }

 private:
  const bool idle;
  int32_t serial = 0;
  int32_t answers = 0;
};

// The simulated client's player: the objects it owns answer its client.
class Loop_Player : public Loop_Server_Object {
 public:
  using Loop_Server_Object::Loop_Server_Object;

  // Answers the player interface itself and leaves other ids to the base.
  bool Query_Interface(const int32_t interfaceId, void **const part) override {
    if (interfaceId == SERVER_PLAYER_ID) {
      *part = this;
      return true;
    }
    return Loop_Server_Object::Query_Interface(interfaceId, part);
  }
};

// Plays its twin's state updates and answers each one.
class Loop_Client_Object : public Client_Side_Object {
 public:
  explicit Loop_Client_Object(const int32_t networkId) : Client_Side_Object(networkId) {}

  // Reads the type byte and the serial in the order the server side sends them, and answers only
  // when both were read and the type fits. A refused message changes neither the count nor the
  // answer packet.
  bool Handle_Server_Message(Network_Packet &packet) override {
    uint8_t type = 0;
    packet.Read_Bytes(&type, 1);
    const int32_t serial = packet.Read_Int32();
    if (packet.Has_Error() || type != STATE_UPDATE) {
      return false;
    }
    ++updates;
    // The packet still holds the previous answer, which must go before the new one is written.
    answer.Reset();
    answer.Write_Bytes(&STATE_ANSWER, 1);
    answer.Write_Int32(serial);
    Send_To_Server(answer);
    return true;
  }

  int32_t Updates() const { return updates; }

 private:
  int32_t updates = 0;
  // Sending copies the answer into the outgoing frame, so one packet of the
  // answer's 5 bytes serves every answer.
  Network_Packet answer{8};
};

// A level of test objects and nothing else of a world.
class Loop_Server_World : public Server_World {
 public:
  void Reset_Computer_Player_Time_Slots() override {}
  void Update_Level_Collisions(float) override {}
  void Update_Idle_Animations() override {}
  void Tick_Level() override {
    for (Loop_Server_Object *object : objects) {
      object->Tick();
    }
  }
  void Update_Corpses() override {}
  int32_t Run_Path_Requests(int32_t) override { return 0; }
  bool Is_Hidden_From_Clients(Server_Side_Object &) override { return false; }
  // Each object reports index 0, which is the one index a count of 1 allows.
  int32_t Blueprint_Count() override { return 1; }
  int32_t Blueprint_Index(Server_Side_Object &) override { return 0; }

  // Borrowed from the simulation's serverObjects, which own them; the player is not in this list,
  // so it is never ticked.
  std::vector<Loop_Server_Object *> objects;
};

// The client twins act only when a message reaches them, so the per-frame world work is empty.
class Loop_Client_World : public Client_World {
 public:
  void Update_Level() override {}
  void Update_Sinking_Corpses() override {}
  void Update_Schematics() override {}
  void Update_Minimap_Markers() override {}
  void Update_Players() override {}
};

// The frame length is clamped here, so 0 becomes 2 ms and 5000 becomes 1000 ms; the settings keep
// the value asked for.
Loop_Simulation::Loop_Simulation(const Loop_Settings &settings)
    : settings(settings),
      frameMilliseconds(
          std::clamp(settings.frameMilliseconds, Loop_Settings::SHORTEST_FRAME_MS, Loop_Settings::LONGEST_FRAME_MS)),
      serverWorld(std::make_unique<Loop_Server_World>()),
      clientWorld(std::make_unique<Loop_Client_World>()) {
  // These clocks are shared by the whole process, so time left from an earlier run is cleared
  // before the Server and the Client are made.
  for (Time_Manager *clock :
       {&Time_Manager::Application_Clock(), &Time_Manager::Server_Clock(), &Time_Manager::Client_Clock()}) {
    clock->Reset();
    clock->Set_Tick_Source(ticks);
  }
  Time_Manager::Client_Clock().Set_Chase_Target(0);
  server = std::make_unique<Server>(*serverWorld);
  client = std::make_unique<Client>(*clientWorld);
  // The player takes the id after the last test object: with 3 objects they get 1 to 3 and the
  // player gets 4.
  player = std::make_unique<Loop_Player>(settings.objects + 1, true);
  for (int32_t id = 1; id <= settings.objects; ++id) {
    serverObjects.push_back(std::make_unique<Loop_Server_Object>(id, settings.idleObjects));
    serverObjects.back()->Set_Controller(player.get());
    serverObjects.back()->Set_Owner(player.get());
    serverWorld->objects.push_back(serverObjects.back().get());
    clientObjects.push_back(std::make_unique<Loop_Client_Object>(id));
  }
  server->Add_Player(player.get(), Server::LOCAL_PLAYER_ID);
  Start_Game();
  Request_Speed();
}

Loop_Simulation::~Loop_Simulation() {
  // The objects go first, while the Server and the Client still exist, then the player they were
  // assigned to.
  clientObjects.clear();
  serverObjects.clear();
  player.reset();
  client.reset();
  server.reset();
  // The clocks outlive this simulation, and ticks is a member of it, so they must let go of it
  // before it is destroyed.
  for (Time_Manager *clock :
       {&Time_Manager::Application_Clock(), &Time_Manager::Server_Clock(), &Time_Manager::Client_Clock()}) {
    clock->Set_Tick_Source(Tick_Source::System());
  }
}

// What loading a level and every client reporting that it has loaded do to
// the clocks: the server clock is locked from the load on, the clients copy
// it, and the server unlocks it, tells the clients and runs.
void Loop_Simulation::Start_Game() {
  Time_Manager &serverClock = Time_Manager::Server_Clock();
  serverClock.Lock();
  const Network_Packet_Pool::Lease clockLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &clock = *clockLease;
  const uint8_t clockType = MESSAGE_SERVER_CLOCK;
  clock.Write_Bytes(&clockType, 1);
  // Written while the server clock is still locked, so the client's copy starts locked and needs
  // the unlock code that follows. Swapping the two would leave the order of lock and unlock wrong
  // on the client.
  serverClock.Write_To_Packet(clock);
  server->Broadcast(0, clock);
  serverClock.Unlock();
  server->Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK);
  server->Set_Running(true);
  server->Flush();
  client->Set_Running(true);
}

// The player presses faster or slower until the game runs at the speed asked.
void Loop_Simulation::Request_Speed() {
  if (settings.speed == 2.0f) {
    client->Send_Code(MESSAGE_FASTER);
  } else if (settings.speed == 0.5f) {
    client->Send_Code(MESSAGE_SLOWER);
  }
  client->Send();
}

// In the order of the application's per-frame step.
void Loop_Simulation::Step() {
  ticks.now += frameMilliseconds;
  realMilliseconds += frameMilliseconds;
  Time_Manager::Application_Clock().Update();
  server->Update();
  client->Update();
  server->Flush();
  // The request goes out once, in the first step that reaches the time: with pauseAt 1.5 and 16 ms
  // frames that is step 94, at 1504 ms.
  if (!pauseRequested && settings.pauseAt >= 0.0 && realMilliseconds >= settings.pauseAt * 1000.0) {
    client->Send_Code(MESSAGE_PAUSE_REQUEST);
    pauseRequested = true;
  }
  client->Send();
}

// Measured in simulated time, which runs on while the game is paused, so a paused run still ends.
// The default 10 seconds at 16 ms take 625 steps.
bool Loop_Simulation::Finished() const { return realMilliseconds >= settings.seconds * 1000.0; }

// The update and reply figures are sums over the test objects; the rest is read from the clocks
// and the two sides as they stand.
Loop_Reading Loop_Simulation::Read() const {
  const Time_Manager &serverClock = Time_Manager::Server_Clock();
  const Time_Manager &clientClock = Time_Manager::Client_Clock();
  Loop_Reading reading;
  reading.realMilliseconds = realMilliseconds;
  reading.serverMilliseconds = serverClock.Current_Milliseconds();
  reading.clientMilliseconds = clientClock.Current_Milliseconds();
  reading.chaseTarget = clientClock.Chase_Target();
  reading.serverSpeed = serverClock.Multiplier();
  reading.clientSpeed = clientClock.Multiplier();
  reading.ticks = server->Update_Id();
  reading.framesSent = server->Frames_Sent();
  reading.framesPlayed = client->Frames_Played();
  for (const std::unique_ptr<Loop_Client_Object> &object : clientObjects) {
    reading.updatesPlayed += object->Updates();
  }
  for (const std::unique_ptr<Loop_Server_Object> &object : serverObjects) {
    reading.repliesReceived += object->Answers();
  }
  reading.serverPaused = serverClock.Is_Paused();
  reading.clientRunning = client->Is_Running();
  return reading;
}
