/*
 * Runs the hosting side of a game. Outgoing messages collect in one broadcast frame and one frame
 * per player until Flush stamps them and passes them to the host link and to the Client in this
 * process. Incoming frames are read message by message: target 0 is handled here, any other target
 * by the object with that id. Destructions and changes of holder wait in two registers, whose
 * entries hold back references until they are worked off. Update drives all this, but until the
 * clients have loaded it does no more than recount them.
 */
#include "clientserver/Server.h"

#include "clientserver/Abandon_Frame.h"
#include "clientserver/Client.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Local_Message_Listener.h"
#include "clientserver/Map_Play_Area.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server_Host_Link.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_World.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "core/Save_Game_Parser.h"
#include "core/Text_File_Writer.h"
#include "core/Safe_Reference_Reason_Table.h"

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <string>
#include <string_view>

namespace {

// The server constructed last, until it is destroyed. The save reader takes a plain function for
// its lookup, which has no object of its own and so finds the server through this.
Server *runningServer = nullptr;

// Safe references name their target by its base class, so a registered object is converted to that
// type before the two are compared.
Safe_Reference_Target *As_Target(Server_Side_Object *object) { return object; }

// The saved-game reader's lookup of the objects a file refers to.
Server_Side_Object *Find_Loaded_Object(const int32_t networkId) {
  return runningServer != nullptr ? runningServer->Find_Object(networkId) : nullptr;
}

// Reads a client's frame message by message for the Server, passing on who
// sent it. A message whose target cannot take it, or whose sender may not
// address it, ends the frame: its length is unknown, so nothing after it can
// be found.
class Client_Frame_Reader : public Frame_Message_Handler {
 public:
  // The sender is null when the connection has no player object; handlers must allow for that.
  Client_Frame_Reader(Server &server, Server_Side_Object *sender) : server(server), sender(sender) {}

  void Read_Message(const int32_t target, Network_Packet &packet) override {
    if (target == 0) {
      Read_Or_Abandon(server.Handle_Client_Message(packet, sender), target, packet);
      return;
    }
    Server_Side_Object *const object = server.Find_Object(target);
    if (object == nullptr || server.Is_Withheld(target)) {
      // The client was never told of such an object: a stale or forged id.
      Diagnostic_Trace("Client message for unknown network id %d dropped with the rest of its frame\n", target);
      Abandon_Rest_Of_Frame(packet);
      return;
    }
    Read_Or_Abandon(object->Receive_Client_Message(packet, sender), target, packet);
  }

 private:
  static void Read_Or_Abandon(const bool understood, const int32_t target, Network_Packet &packet) {
    if (!understood) {
      Diagnostic_Trace("Client message for network id %d not understood; rest of its frame dropped\n", target);
      Abandon_Rest_Of_Frame(packet);
    }
  }

  Server &server;
  Server_Side_Object *const sender;
};

void Write_Server_Code(Network_Packet &packet, const uint8_t code) { packet.Write_Bytes(&code, 1); }

// Only the name's end is lower-cased, so "Map.LVL" counts as a level file. The length check comes
// first because stepping back four characters from the end of a shorter name would leave the
// string.
bool Is_Level_File_Name(const std::wstring &name) {
  constexpr std::wstring_view extension = L".lvl";
  if (name.size() < extension.size()) {
    return false;
  }
  return std::equal(extension.begin(), extension.end(), name.end() - static_cast<std::ptrdiff_t>(extension.size()),
                    [](const wchar_t a, const wchar_t b) { return a == static_cast<wchar_t>(std::towlower(b)); });
}

// The stamp must be set before any state is written: times in the packet are written as offsets
// from it.
void Stamp_And_Write_Code(Network_Packet &packet, const uint8_t code) {
  packet.Set_Time_Stamp(Time_Manager::Server_Clock().Current_Milliseconds());
  Write_Server_Code(packet, code);
}

}  // namespace

Server::Server(Server_World &world)
    : world(world),
      broadcastFrame(FRAME_CAPACITY),
      destructionReason(Safe_Reference_Reason_Table::Register("Destruction Register")),
      transferReason(Safe_Reference_Reason_Table::Register("Transfer Register")) {
  world.Reset_Computer_Player_Time_Slots();
  runningServer = this;
  Save_Game_Parser::Set_Object_Finder(Find_Loaded_Object);
}

Server::~Server() {
  running = false;
  for (Server_Side_Object *object : destructionRegister) {
    object->Release_Back_Reference(this, destructionReason, __LINE__, __FILE__);
  }
  destructionRegister.clear();
  while (!transferRegister.empty()) {
    const Transfer transfer = transferRegister.back();
    transferRegister.pop_back();
    Release_Transfer(transfer);
  }
  // A server constructed after this one has taken over both the pointer and the finder, and they
  // must then stay as they are.
  if (runningServer == this) {
    runningServer = nullptr;
    Save_Game_Parser::Set_Object_Finder(nullptr);
  }
}

Server *Server::Instance() { return runningServer; }

// Entries are keyed by the player object's network id, not by the connection. Adding the same
// object again replaces its frame, and messages still queued in the old one are lost.
void Server::Add_Player(Server_Side_Object *player, const int32_t playerId) {
  playerFrames[player->Network_Id()] = {player, playerId, std::make_unique<CGamePacketBuffer>(FRAME_CAPACITY)};
}

// Messages about a withheld object are dropped here, so code that changes an object need not ask
// whether the clients know of it. The result is false in either case.
bool Server::Broadcast(const int32_t target, const Network_Packet &packet) {
  if (!Is_Withheld(target)) {
    broadcastFrame.Add(target, packet);
    Tell_Local_Listener(target, packet);
  }
  return false;
}

void Server::Broadcast_Message_Code(const uint8_t code) {
  const Network_Packet_Pool::Lease packet = packets.Take();
  Write_Server_Code(*packet, code);
  Broadcast(0, *packet);
}

// A null player, or one without an entry, gets nothing. The pointer is compared as well as the id,
// so that a different object under the same id does not receive the player's messages. Unlike
// Broadcast, this does not check for withheld targets.
void Server::Send_To_Player(const Server_Side_Object *player, const int32_t target, const Network_Packet &packet) {
  if (player == nullptr) {
    return;
  }
  const auto entry = playerFrames.find(player->Network_Id());
  if (entry != playerFrames.end() && entry->second.player == player) {
    entry->second.frame->Add(target, packet);
    if (entry->second.playerId == LOCAL_PLAYER_ID) {
      Tell_Local_Listener(target, packet);
    }
  }
}

bool Server::Has_Player(const Server_Side_Object *player) const {
  if (player == nullptr) {
    return false;
  }
  const auto entry = playerFrames.find(player->Network_Id());
  return entry != playerFrames.end() && entry->second.player == player;
}

// The map is keyed by network id, so the connection is searched for entry by entry; an unknown
// connection sends nothing.
void Server::Send_To_DirectPlay_Player(const int32_t playerId, const int32_t target, const Network_Packet &packet) {
  for (auto &[networkId, entry] : playerFrames) {
    if (entry.playerId == playerId) {
      entry.frame->Add(target, packet);
      if (playerId == LOCAL_PLAYER_ID) {
        Tell_Local_Listener(target, packet);
      }
      return;
    }
  }
}

Server_Side_Object *Server::Player_Of(const int32_t playerId) const {
  for (const auto &[networkId, entry] : playerFrames) {
    if (entry.playerId == playerId) {
      return entry.player;
    }
  }
  return nullptr;
}

// A message the frame drops never reaches the Client either.
void Server::Tell_Local_Listener(const int32_t target, const Network_Packet &packet) {
  if (localListener != nullptr && !packet.Has_Error()) {
    localListener->Message_Queued(target, packet);
  }
}

void Server::Register_Object(Server_Side_Object *object) { objects.Add(object); }

void Server::Unregister_Object(Server_Side_Object *object) {
  objects.Remove(object);
  // Forgotten with the object, or a later object given the same id would be hidden too.
  withheldIds.erase(object->Network_Id());
  // A departed player's messages must not name a destroyed object as sender.
  const auto entry = playerFrames.find(object->Network_Id());
  if (entry != playerFrames.end() && entry->second.player == object) {
    playerFrames.erase(entry);
  }
}

Server_Side_Object *Server::Find_Object(const int32_t networkId) const {
  // The list stores the base type; the cast holds because Register_Object adds only server side
  // objects.
  return static_cast<Server_Side_Object *>(objects.Find(networkId));
}

Server_Side_Object *Server::First_Object() const {
  CNetworkObjectList::Iterator iterator;
  return static_cast<Server_Side_Object *>(objects.First(iterator));
}

// The position is rebuilt from the id alone, so a caller walking the objects keeps no iterator
// between calls.
Server_Side_Object *Server::Next_Object(const int32_t networkId) const {
  CNetworkObjectList::Iterator iterator{networkId};
  return static_cast<Server_Side_Object *>(objects.Next(iterator));
}

// Records the id of a hidden object, after which Broadcast drops messages to it and client
// messages that address it end their frame.
bool Server::Withhold_If_Hidden(Server_Side_Object &object) {
  if (!world.Is_Hidden_From_Clients(object)) {
    return false;
  }
  withheldIds.insert(object.Network_Id());
  return true;
}

void Server::Queue_State_Update(const int32_t networkId, const int32_t queueIndex, const uint8_t updateCode) {
  if (queueIndex < 0 || queueIndex >= REQUEST_QUEUE_COUNT) {
    Diagnostic_Trace("State update for network id %d asked of queue %d, which does not exist\n", networkId,
                     queueIndex);
    return;
  }
  requestQueues[queueIndex].Push(networkId, updateCode);
}

void Server::Drain_Request_Queue(const int32_t queueIndex) {
  if (queueIndex < 0 || queueIndex >= REQUEST_QUEUE_COUNT) {
    Diagnostic_Trace("Drain asked of queue %d, which does not exist\n", queueIndex);
    return;
  }
  Update_Request_Queue &queue = requestQueues[queueIndex];
  Update_Request_Queue::Entry entry;
  while (queue.Front(entry)) {
    // Taken off before it is sent, so that an update queued while the object writes its state
    // becomes an entry of its own. The loop asks for the front afresh each time and sends such an
    // entry in this same drain.
    queue.Remove_Front(entry);
    Send_Object_State(entry.networkId, entry.updateCode);
  }
}

void Server::Send_Object_State(const int32_t networkId, const uint8_t updateCode) {
  Server_Side_Object *const object = Find_Object(networkId);
  // The object may have been destroyed since the update was queued; the entry then lapses.
  if (object == nullptr) {
    return;
  }
  const Network_Packet_Pool::Lease packet = packets.Take();
  Stamp_And_Write_Code(*packet, updateCode);
  object->Write_Update(*packet, updateCode);
  Broadcast(networkId, *packet);
}

void Server::Announce_Object(Server_Side_Object &object) {
  // This comes before the controller check, so that a hidden object is recorded as withheld even
  // when it has no controller and would not be announced anyway.
  if (Withhold_If_Hidden(object)) {
    return;
  }
  const Server_Side_Object *const controller = object.Controller();
  if (controller == nullptr) {
    return;
  }
  const Network_Packet_Pool::Lease packet = packets.Take();
  Stamp_And_Write_Code(*packet, MESSAGE_OBJECT_CREATED);
  packet->Write_Int32(object.Network_Id());
  // The range is part of the format: the reader must use the same bounds, 0 to the blueprint
  // count, or every bit after this is misread.
  packet->Write_Ranged(world.Blueprint_Index(object), 0, world.Blueprint_Count());
  packet->Write_Int32(controller->Network_Id());
  object.Write_Creation_State(*packet);
  Broadcast(0, *packet);
  // The orders follow the creation message, so that the client has the object before it is told
  // what the object does.
  object.Send_Orders_To_Client();
}

void Server::Register_Destruction(Server_Side_Object *object) {
  // An object is registered once however often its destruction is asked for. A second entry would
  // lead to a second delete and would take a second back reference.
  if (std::find(destructionRegister.begin(), destructionRegister.end(), object) != destructionRegister.end()) {
    return;
  }
  object->Add_Back_Reference(this, destructionReason, __LINE__, __FILE__);
  destructionRegister.push_back(object);
}

// Destroys the registered objects in order, including those that are added meanwhile. With
// alsoTransfers set, waiting transfers are worked off after each one; the nested call passes
// false, so that the two methods do not call each other without end.
void Server::Process_Destructions(const bool alsoTransfers) {
  while (!destructionRegister.empty()) {
    Server_Side_Object *const object = destructionRegister.front();
    // Raised while the object is still registered, so a handler that asks for its destruction
    // again changes nothing.
    object->Raise_Event(EVENT_ON_DESTRUCTION, nullptr);
    // After the event, whose handlers may register transfers, and before the delete, which would
    // leave such entries pointing at a dead object.
    Remove_Transfers_Naming(object);
    object->Release_From_Controller();
    // Looked up again because the event and the release from the controller can change the
    // register: the entry may have moved or be gone, and its reference must be given back only
    // once.
    const auto entry = std::find(destructionRegister.begin(), destructionRegister.end(), object);
    if (entry != destructionRegister.end()) {
      destructionRegister.erase(entry);
      object->Release_Back_Reference(this, destructionReason, __LINE__, __FILE__);
    }
    const Network_Packet_Pool::Lease deleted = packets.Take();
    Write_Server_Code(*deleted, MESSAGE_OBJECT_DELETED);
    // Sent before the delete, while the id can still be read from the object and a withheld id is
    // still on record to stop the message.
    Broadcast(object->Network_Id(), *deleted);
    delete object;
    if (alsoTransfers && !transferRegister.empty()) {
      Process_Transfers(false);
    }
  }
}

// Both parties must exist. Each gets a back reference, so that the destruction of either one can
// cancel the entry; Release_Transfer gives both back.
void Server::Register_Transfer(Server_Side_Object *object, Server_Side_Object *newHolder) {
  if (object == newHolder) {
    Diagnostic_Trace("Network object %d cannot be handed to itself\n", object->Network_Id());
    return;
  }
  object->Add_Back_Reference(this, transferReason, __LINE__, __FILE__);
  newHolder->Add_Back_Reference(this, transferReason, __LINE__, __FILE__);
  transferRegister.push_back({object, newHolder});
}

void Server::Process_Transfers(const bool alsoDestructions) {
  while (!transferRegister.empty()) {
    // Copied out and erased before Adopt runs, because Adopt may register further transfers and
    // move the entries.
    const Transfer transfer = transferRegister.front();
    transferRegister.erase(transferRegister.begin());
    // The clients hear only of a real change: nothing is sent when the holder already controls the
    // object or declines it.
    if (transfer.object->Controller() != transfer.holder && transfer.holder->Adopt(transfer.object)) {
      const Network_Packet_Pool::Lease packet = packets.Take();
      Write_Server_Code(*packet, MESSAGE_NEW_HOLDER);
      packet->Write_Int32(transfer.object->Network_Id());
      transfer.holder->Send_Packet(*packet);
    }
    // Given back whether or not the object changed hands.
    Release_Transfer(transfer);
    if (alsoDestructions && !destructionRegister.empty()) {
      Process_Destructions(false);
    }
  }
}

// Looks only for the object being handed over; being the new holder in an entry does not count.
bool Server::Has_Pending_Transfer(const Server_Side_Object *object) const {
  return std::any_of(transferRegister.begin(), transferRegister.end(),
                     [object](const Transfer &transfer) { return transfer.object == object; });
}

// Appends in the order of registration and leaves what the list already holds.
void Server::Collect_Transfers_To(const Server_Side_Object *holder, std::vector<Server_Side_Object *> &list) const {
  for (const Transfer &transfer : transferRegister) {
    if (transfer.holder == holder) {
      list.push_back(transfer.object);
    }
  }
}

void Server::Remove_Transfers_Naming(const Server_Side_Object *object) {
  // The index advances only past an entry that is kept. If entry 1 of three is erased, the old
  // entry 2 moves into its place and is tested next.
  for (size_t i = 0; i < transferRegister.size();) {
    const Transfer transfer = transferRegister[i];
    if (transfer.object == object || transfer.holder == object) {
      transferRegister.erase(transferRegister.begin() + static_cast<std::ptrdiff_t>(i));
      Release_Transfer(transfer);
    } else {
      ++i;
    }
  }
}

void Server::Release_Transfer(const Transfer &transfer) {
  transfer.object->Release_Back_Reference(this, transferReason, __LINE__, __FILE__);
  transfer.holder->Release_Back_Reference(this, transferReason, __LINE__, __FILE__);
}

bool Server::Release_Safe_Reference(Safe_Reference_Target *target, const int32_t reason) {
  // One record is released per call: a target that is held several times
  // asks once for each.
  if (reason == destructionReason) {
    const auto entry = std::find_if(destructionRegister.begin(), destructionRegister.end(),
                                    [target](Server_Side_Object *object) { return As_Target(object) == target; });
    if (entry != destructionRegister.end()) {
      destructionRegister.erase(entry);
      target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      return true;
    }
  } else if (reason == transferReason) {
    // Losing either party cancels the whole transfer, so both references are given back, not only
    // the one the target asked for.
    const auto entry = std::find_if(transferRegister.begin(), transferRegister.end(), [target](const Transfer &t) {
      return As_Target(t.object) == target || As_Target(t.holder) == target;
    });
    if (entry != transferRegister.end()) {
      const Transfer transfer = *entry;
      transferRegister.erase(entry);
      Release_Transfer(transfer);
      return true;
    }
  }
  return Report_Unknown_Safe_Reference(reason);
}

void Server::Update() {
  if (!running) {
    // Set when a player leaves during loading: if that player was the last one awaited, no further
    // load report will come to start the game.
    if (loadRecountDue) {
      loadRecountDue = false;
      // Nothing loaded yet: the level has not gone out, or nobody has it.
      if (!loadedPlayers.empty() && All_Clients_Loaded()) {
        Begin_Running();
      }
    }
    return;
  }
  Time_Manager &clock = Time_Manager::Server_Clock();
  // With the clock stopped no tick runs, but pending transfers, destructions and state updates are
  // still worked off.
  if (!clock.Is_Running()) {
    Process_Transfers(true);
    Process_Destructions(true);
    Drain_Request_Queue(2);
    Drain_Request_Queue(1);
    return;
  }
  // Sent before the clock moves on, so that frames without a stamp get the time their messages
  // were written at. What the tick below writes goes out with a later flush.
  Flush();
  clock.Update();
  // At most one tick runs per call, however far the clock has moved.
  if (clock.Current_Milliseconds() > nextTickMs) {
    Run_Tick();
  }
  if (clock.Has_Reached_Latest_Time()) {
    Hold_At_Latest_Time();
  }
  // Path requests get their budget on every update with a running clock, not once per tick.
  pathResult = world.Run_Path_Requests(PATH_BUDGET);
}

// Past the latest time a save can hold, the game could be saved but never
// loaded: it stands paused there, where it can still be saved, and every
// player is told why (the pause's frame is stamped with that time).
void Server::Hold_At_Latest_Time() {
  Pause();
  Broadcast_Message_Code(MESSAGE_PAUSED);
  std::fprintf(stderr, "quellvane: warning: the game has reached the latest time a save can hold (%.0f seconds) "
               "and stays paused there\n", static_cast<double>(Time_Manager::LATEST_TIME));
}

void Server::Run_Tick() {
  const Time_Manager &clock = Time_Manager::Server_Clock();
  const float now = clock.Current_Time();
  // This lease lasts until the method returns, so the messages written by the steps below use
  // other packets.
  const Network_Packet_Pool::Lease tick = packets.Take();
  Stamp_And_Write_Code(*tick, MESSAGE_SERVER_TICK);
  tick->Write_Float(now);
  // Queued first, so that clients read the tick's time before anything that happens in it.
  Broadcast(0, *tick);
  world.Update_Level_Collisions(now);
  // Works off what the collisions registered, so that the level's tick does not meet objects
  // already due for destruction.
  Work_Registers();
  world.Update_Idle_Animations();
  world.Tick_Level();
  world.Update_Corpses();
  Work_Registers();
  // The registers are empty by now, so no state is sent for an object this tick destroyed. Queue 2
  // goes out ahead of queue 1.
  Drain_Request_Queue(2);
  Drain_Request_Queue(1);
  ++updateId;
  lastTickMs = clock.Current_Milliseconds();
  // From this tick, not from when it was due: a late tick is not caught up.
  nextTickMs = lastTickMs + TICK_MS;
}

// Each kind of work can register more of the other, so the passes repeat until both registers are
// empty.
void Server::Work_Registers() {
  while (!destructionRegister.empty() || !transferRegister.empty()) {
    Process_Transfers(true);
    Process_Destructions(true);
  }
}

// All frames share one stamp. The broadcast frame goes first, so that a message to a single player
// about a new object arrives after the object's announcement.
void Server::Flush() {
  const uint32_t stamp = Time_Manager::Server_Clock().Current_Milliseconds();
  Send_Frame(broadcastFrame, true, -1, stamp);
  for (auto &[networkId, entry] : playerFrames) {
    Send_Frame(*entry.frame, entry.playerId == LOCAL_PLAYER_ID, entry.playerId, stamp);
  }
}

// playerId -1 sends to every network player.
void Server::Send_Frame(CGamePacketBuffer &frame, const bool toLocalClient, const int32_t playerId,
                        const uint32_t stamp) {
  // An empty frame is not sent and not counted in framesSent.
  if (frame.Is_Empty()) {
    return;
  }
  frame.Stamp_If_Unstamped(stamp);
  // The whole frame is given up, since a reader cannot skip a damaged message to find the next.
  // The reset lets the frame take messages again.
  if (frame.Has_Error()) {
    Diagnostic_Trace("Outgoing frame could not hold its messages and is dropped\n");
    frame.Reset();
    return;
  }
  // The local player's own frame never goes to the network; the broadcast frame goes both there
  // and to the local Client.
  if (host != nullptr && playerId != LOCAL_PLAYER_ID) {
    const uint8_t *const bytes = frame.Finish_For_Send();
    if (playerId == -1) {
      host->Send_To_All(bytes, frame.Byte_Length());
    } else {
      host->Send_To_Player(playerId, bytes, frame.Byte_Length());
    }
  }
  Client *const client = Client::Instance();
  if (toLocalClient && client != nullptr) {
    const uint8_t *const messages = frame.Finish_For_Local();
    // The received frame only points at these bytes, so the Client must be done with them before
    // the reset below.
    client->Receive_Frame(Received_Frame(messages, frame.Byte_Length(), frame.Message_Count(), frame.Time_Stamp()));
  }
  ++framesSent;
  frame.Reset();
}

void Server::Receive_From_Client(const int32_t playerId, const Received_Frame &frame) {
  Client_Frame_Reader reader(*this, Player_Of(playerId));
  // Set only while the frame is being delivered. The message handlers use it to tell whose request
  // they serve; it is -1 at other times.
  senderConnection = playerId;
  frame.Deliver(reader);
  senderConnection = -1;
}

void Server::Update_Collisions() {
  if (running && Map_Play_Area::Current() != nullptr) {
    world.Update_Level_Collisions(Time_Manager::Server_Clock().Current_Time());
  }
}

// Stops only the clock; telling the clients is left to the caller.
void Server::Pause() { Time_Manager::Server_Clock().Pause(); }

void Server::Resume() { Time_Manager::Server_Clock().Resume(); }

void Server::Send_Speed(const float multiplier) {
  const Network_Packet_Pool::Lease packet = packets.Take();
  Write_Server_Code(*packet, MESSAGE_SPEED);
  packet->Write_Float(multiplier);
  Broadcast(0, *packet);
}

// The clients hear of the new speed in the same call that sets it, so both
// sides change speed at the same game time. The game knows three speeds;
// from any other value neither request changes anything.
void Server::Change_Speed(const bool faster) {
  Time_Manager &clock = Time_Manager::Server_Clock();
  const float current = clock.Multiplier();
  // Zero stands for no change. The exact comparisons hold because 0.5, 1 and 2 are exact in a
  // float. Faster takes 0.5 to 1 and 1 to 2; at 2 it matches neither test and nothing is sent.
  float next = 0.0f;
  if (current == 1.0f) {
    next = faster ? 2.0f : 0.5f;
  } else if (current == (faster ? 0.5f : 2.0f)) {
    next = 1.0f;
  }
  if (next == 0.0f) {
    return;
  }
  Send_Speed(next);
  clock.Set_Multiplier(next);
}

// Returns false only when the message could not be read or its type is unknown, which ends the
// frame. A request that is read but refused returns true, because the reader then stands at the
// next message.
bool Server::Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender) {
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  if (packet.Has_Error()) {
    return false;
  }
  Time_Manager &clock = Time_Manager::Server_Clock();
  switch (type) {
    case MESSAGE_PLAYER_CHOSEN:
      return Read_Player_Chosen(packet);
    case MESSAGE_CHAT:
      return Relay_Chat(packet);
    case MESSAGE_FASTER:
    case MESSAGE_SLOWER:
      // The game's speed is the host's to choose.
      if (senderConnection == LOCAL_PLAYER_ID) {
        Change_Speed(type == MESSAGE_FASTER);
      }
      return true;
    case MESSAGE_CLIENT_LOADED:
      return Count_Loaded_Client(packet, sender);
    case MESSAGE_PAUSE_REQUEST:
      // Repeated requests are ignored, so the clients hear of each pause once.
      if (!clock.Is_Paused()) {
        Pause();
        Broadcast_Message_Code(MESSAGE_PAUSED);
      }
      return true;
    case MESSAGE_RESUME_REQUEST:
      // At the latest time a save can hold, the pause is final.
      if (clock.Is_Paused() && !clock.Has_Reached_Latest_Time()) {
        Resume();
        Broadcast_Message_Code(MESSAGE_RESUMED);
      }
      return true;
    case MESSAGE_UNLOCK_CLOCK:
      Unlock_For_Sender();
      return true;
    case MESSAGE_LOCK_CLOCK:
      Lock_For_Sender();
      return true;
    case MESSAGE_PING:
      Broadcast_Message_Code(MESSAGE_PING);
      return true;
    case MESSAGE_SAVE: Save_Message(sender); return true;
    case MESSAGE_SAVE_AS: return Save_As_Message(packet, sender);
    case MESSAGE_CLIENT_STATE: return Receive_Client_State(packet, sender);
    default:
      return false;
  }
}

void Server::Lock_For_Sender() {
  // A lock the clock refuses is none of the sender's to undo.
  if (!Time_Manager::Server_Clock().Lock()) {
    Diagnostic_Trace("Clock lock of connection %d refused: the clock holds the most locks it takes\n",
                     senderConnection);
    return;
  }
  // Counted per connection, a new one starting from 0, so that Unlock_For_Sender and Player_Left
  // can tell whose locks these are.
  ++connectionLocks[senderConnection];
  Broadcast_Message_Code(MESSAGE_LOCK_CLOCK);
}

// A client undoes only its own locks, so that it cannot release one that
// another client or a save holds.
void Server::Unlock_For_Sender() {
  const auto held = connectionLocks.find(senderConnection);
  if (held == connectionLocks.end()) {
    return;
  }
  // An entry exists only while its count is above zero. After two locks, the first unlock leaves
  // 1, the second removes the entry and a third finds none and is ignored.
  if (--held->second == 0) {
    connectionLocks.erase(held);
  }
  Unlock_Once();
}

void Server::Unlock_Once() {
  Time_Manager &clock = Time_Manager::Server_Clock();
  // Clients are told of an unlock only when the clock really gives one up, which keeps their count
  // in step with the server's.
  if (clock.Lock_Count() > 0) {
    clock.Unlock();
    Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK);
  }
}

// Undoes what a departing connection leaves behind: its load report, if the game has not begun,
// and the locks it still holds, which would otherwise keep the clock stopped for everyone.
void Server::Player_Left(const int32_t playerId) {
  if (!running) {
    // Reports are kept by network id, so the connection is matched through playerFrames. This
    // works only while the player's entry is there, that is, before the player object is
    // unregistered.
    std::erase_if(loadedPlayers, [this, playerId](const int32_t networkId) {
      const auto entry = playerFrames.find(networkId);
      return entry != playerFrames.end() && entry->second.playerId == playerId;
    });
    loadRecountDue = true;
  }
  const auto held = connectionLocks.find(playerId);
  if (held == connectionLocks.end()) {
    return;
  }
  const int32_t locks = held->second;
  connectionLocks.erase(held);
  // One at a time, because each unlock is a message of its own to the clients.
  for (int32_t i = 0; i < locks; ++i) {
    Unlock_Once();
  }
}

bool Server::Read_Player_Chosen(Network_Packet &packet) {
  // The value is not used, but its 32 bits must be taken for the next message to be found.
  packet.Read_Int32();
  return !packet.Has_Error();
}

// The line goes out as from the connection it came on, whatever sender the
// client wrote: a client cannot speak for another player. Recipients are
// kept only as they are read, so a count beyond the frame costs nothing
// before it fails; each player of the game hears the line once however
// often it is named, and names of no player are passed over, so that one
// line cannot fill a frame with copies of itself.
bool Server::Relay_Chat(Network_Packet &packet) {
  std::wstring text;
  packet.Read_Wide_String(text);
  // Takes the sender id the client wrote out of the stream and discards it.
  packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  if (packet.Has_Error() || count < 0) {
    return false;
  }
  std::vector<int32_t> recipients;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t recipient = packet.Read_Int32();
    if (packet.Has_Error()) {
      return false;
    }
    const bool seated = std::ranges::any_of(
        playerFrames, [recipient](const auto &frame) { return frame.second.playerId == recipient; });
    // Recipients 3, 3 and 9, with only 3 in the game, come down to a single 3.
    if (seated && std::ranges::find(recipients, recipient) == recipients.end()) {
      recipients.push_back(recipient);
    }
  }
  const Network_Packet_Pool::Lease line = packets.Take();
  Write_Server_Code(*line, MESSAGE_CHAT);
  line->Write_Int32(senderConnection);
  line->Write_Wide_String(text);
  // Reached only once the whole list has been read, so a broken message is relayed to nobody.
  for (const int32_t recipient : recipients) {
    Send_To_DirectPlay_Player(recipient, 0, *line);
  }
  return true;
}

// Each player's client counts once, and only for its own player: the game
// must not start while some client is still loading.
bool Server::Count_Loaded_Client(Network_Packet &packet, const Server_Side_Object *sender) {
  const int32_t playerId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  // The id read here is the network id of the player object, not the connection id. A report that
  // comes late, has no sender or names another player is passed over, yet counts as understood.
  if (running || sender == nullptr || sender->Network_Id() != playerId) {
    return true;
  }
  loadedPlayers.insert(playerId);
  if (All_Clients_Loaded()) {
    Begin_Running();
  }
  return true;
}

// Here playerId is the connection, while loadedPlayers holds network ids; playerFrames links the
// two.
bool Server::Has_Reported_Load(const int32_t playerId) const {
  return std::ranges::any_of(loadedPlayers, [this, playerId](const int32_t networkId) {
    const auto entry = playerFrames.find(networkId);
    return entry != playerFrames.end() && entry->second.playerId == playerId;
  });
}

bool Server::All_Clients_Loaded() {
  // With a host link every player it lists must report; without one only the local client is
  // awaited.
  const size_t expected = host != nullptr ? host->Players().size() : 1;
  return loadedPlayers.size() >= expected;
}

void Server::Begin_Running() {
  Broadcast_Message_Code(MESSAGE_UNLOCK_CLOCK);
  Time_Manager::Server_Clock().Unlock();
  Send_Player_Table();
  // Set before the level start events, so that their handlers find the game running; from here on
  // further load reports are ignored.
  running = true;
  Raise_Level_Start();
  if (!nameWhenRunning.empty()) {
    Rename_Game(nameWhenRunning);
    nameWhenRunning.clear();
  }
  // Sends everything the start has queued, so that the message that the game is entered travels in
  // a later frame, behind the player table and the start's effects.
  Flush();
  Broadcast_Message_Code(MESSAGE_GAME_ENTERED);
}

// The count always matches the entries that follow, so the clients read
// the table whole.
void Server::Send_Player_Table() {
  const std::vector<Player_Table_Entry> players =
      host != nullptr ? host->Players() : std::vector<Player_Table_Entry>();
  const Network_Packet_Pool::Lease table = packets.Take();
  Write_Server_Code(*table, MESSAGE_PLAYER_TABLE);
  table->Write_Int32(static_cast<int32_t>(players.size()));
  for (const Player_Table_Entry &player : players) {
    table->Write_Int32(player.playerId);
    table->Write_Wide_String(player.name);
    table->Write_Int32(player.colour);
  }
  Broadcast(0, *table);
}

// A saved game has had its start already: only a level file starts afresh.
void Server::Raise_Level_Start() {
  if (!Is_Level_File_Name(world.Level_File_Name())) {
    return;
  }
  CNetworkObjectList::Iterator iterator;
  for (Network_Aware_Object *object = objects.First(iterator); object != nullptr; object = objects.Next(iterator)) {
    static_cast<Server_Side_Object *>(object)->Raise_Event(EVENT_ON_LEVEL_START, nullptr);
  }
}
