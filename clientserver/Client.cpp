#include "clientserver/Client.h"

#include "clientserver/Abandon_Frame.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Clip_Presenter.h"
#include "clientserver/Client_World.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Manifestation_Presentation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "core/Printable_Text.h"

#include <algorithm>
#include <string_view>

namespace {

Client *runningClient = nullptr;
// Start-up options of the program, kept for every client it makes.
bool quitAfterLevelStart = false;
bool schematicsForAll = false;

// Reads a server frame message by message for the Client. A message whose
// target cannot take it ends the frame: its length is unknown, so nothing
// after it can be found.
class Server_Frame_Reader : public Frame_Message_Handler {
 public:
  explicit Server_Frame_Reader(Client &client) : client(client) {}

  void Read_Message(const int32_t target, Network_Packet &packet) override {
    const int32_t type = Peek_Type(packet);
    if (target == 0) {
      Read_Or_Abandon(client.Handle_Server_Message(packet), target, type, packet);
      return;
    }
    Client_Side_Object *const object = client.Find_Object(target);
    if (object == nullptr) {
      Diagnostic_Trace("Client cannot read message %d for unknown network id %d; rest of its frame dropped\n", type,
                       target);
      client.Message_Read(target, type, false);
      Abandon_Rest_Of_Frame(packet);
      return;
    }
    Read_Or_Abandon(object->Handle_Server_Message(packet), target, type, packet);
  }

 private:
  // The type byte leads every message; -1 for an empty one.
  static int32_t Peek_Type(Network_Packet &packet) {
    if (packet.Stream().Byte_Length() == 0) {
      return -1;
    }
    const uint8_t *const bytes = packet.Stream().Aligned_Data();
    return bytes != nullptr ? bytes[0] : -1;
  }

  void Read_Or_Abandon(const bool understood, const int32_t target, const int32_t type, Network_Packet &packet) {
    client.Message_Read(target, type, understood);
    if (!understood) {
      Diagnostic_Trace("Client cannot read message %d for network id %d; rest of its frame dropped\n", type, target);
      Abandon_Rest_Of_Frame(packet);
    }
  }

  Client &client;
};

// The server names the game set to load. It must lie below the data
// folders: a path that climbs out of them or names a drive or root would let
// a host make this machine read any file.
bool Is_Game_Set_Path(const std::string_view path) {
  if (path.empty() || path.front() == '\\' || path.front() == '/' || path.find(':') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    end = end == std::string_view::npos ? path.size() : end;
    if (path.substr(start, end - start) == "..") {
      return false;
    }
    start = end + 1;
  }
  return std::none_of(path.begin(), path.end(), [](const char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The fewest bytes an entry of the player table takes: its id, an empty name
// and its colour.
constexpr uint32_t MIN_PLAYER_ENTRY_BYTES = 4 + 2 + 4;

}  // namespace

Client::Client(Client_World &world) : world(world), outgoingFrame(FRAME_CAPACITY) { runningClient = this; }

Client::~Client() {
  Delete_Deferred();
  if (runningClient == this) {
    runningClient = nullptr;
  }
}

Client *Client::Instance() { return runningClient; }

void Client::Queue_Message(const int32_t target, const Network_Packet &packet) { outgoingFrame.Add(target, packet); }

void Client::Queue_Own_Message(const Network_Packet &packet) { Queue_Message(0, packet); }

void Client::Queue_Save_As(const std::wstring &name) {
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  const uint8_t code = MESSAGE_SAVE_AS;
  packet.Write_Bytes(&code, 1);
  packet.Write_Wide_String(name);
  Queue_Own_Message(packet);
}

void Client::Send_Code(const uint8_t code) {
  Network_Packet packet(8);
  packet.Write_Bytes(&code, 1);
  Queue_Own_Message(packet);
}

void Client::Send() {
  Server *const server = Server::Instance();
  if (server != nullptr && server->Is_Running()) {
    server->Update_Collisions();
  }
  if (outgoingFrame.Is_Empty()) {
    return;
  }
  if (outgoingFrame.Has_Error()) {
    Diagnostic_Trace("Outgoing frame could not hold its messages and is dropped\n");
    outgoingFrame.Reset();
    return;
  }
  if (host != nullptr) {
    const uint8_t *const bytes = outgoingFrame.Finish_For_Send();
    host->Send_To_Host(bytes, outgoingFrame.Byte_Length());
  }
  if (server != nullptr) {
    const uint8_t *const messages = outgoingFrame.Finish_For_Local();
    server->Receive_From_Client(Server::LOCAL_PLAYER_ID,
                                Received_Frame(messages, outgoingFrame.Byte_Length(), outgoingFrame.Message_Count(),
                                               outgoingFrame.Time_Stamp()));
  }
  outgoingFrame.Reset();
}

void Client::Receive_Frame(const Received_Frame &frame) {
  if (!frame.Is_Valid() || leftGame) {
    return;
  }
  if (!running) {
    // Arrival order holds: frames still waiting from before the stop go first.
    Unpack_All_Queued_Frames();
    Unpack_Frame(frame);
    return;
  }
  receivedFrames.push_back(
      {frame.Time_Stamp(), frame.Message_Count(), std::vector<uint8_t>(frame.Messages(), frame.Messages() + frame.Size())});
  Time_Manager::Client_Clock().Set_Chase_Target(frame.Time_Stamp() + PLAYBACK_DELAY_MS);
}

void Client::Unpack_Due_Frames() {
  const Time_Manager &clock = Time_Manager::Client_Clock();
  while (!receivedFrames.empty() && receivedFrames.front().timeStamp <= clock.Current_Milliseconds()) {
    const Queued_Frame frame = std::move(receivedFrames.front());
    receivedFrames.pop_front();
    Unpack_Queued_Frame(frame);
  }
}

void Client::Unpack_All_Queued_Frames() {
  while (!receivedFrames.empty()) {
    const Queued_Frame frame = std::move(receivedFrames.front());
    receivedFrames.pop_front();
    Unpack_Queued_Frame(frame);
  }
}

void Client::Unpack_Queued_Frame(const Queued_Frame &frame) {
  Unpack_Frame(Received_Frame(frame.bytes.data(), static_cast<uint32_t>(frame.bytes.size()), frame.messageCount,
                              frame.timeStamp));
}

void Client::Unpack_Frame(const Received_Frame &frame) {
  if (leftGame) {
    return;
  }
  Server_Frame_Reader reader(*this);
  frame.Deliver(reader);
  ++framesPlayed;
}

bool Client::Handle_Server_Message(Network_Packet &packet) {
  uint8_t type = 0;
  packet.Read_Bytes(&type, 1);
  if (packet.Has_Error()) {
    return false;
  }
  Playing_Message(type);
  Time_Manager &clock = Time_Manager::Client_Clock();
  switch (type) {
    case MESSAGE_GAME_SET:
      return Read_Game_Set(packet);
    case MESSAGE_PLAYER_TABLE:
      return Read_Player_Table(packet);
    case MESSAGE_OBJECT_CREATED:
      return Read_Object_Created(packet);
    case MESSAGE_CHOOSE_PLAYER:
      return Choose_Local_Player();
    case MESSAGE_CHAT:
      return Read_Chat(packet);
    case MESSAGE_CLIP_ENDED:
      Close_Clip_Viewer();
      return true;
    case MESSAGE_PING:
      world.Show_Message_Line(L"Ping");
      return true;
    case MESSAGE_GAME_ENTERED:
      Diagnostic_Trace("Game entered\n");
      // A network game keeps its entering screen until its own load ends.
      if (!Is_Network_Game()) {
        world.Game_Entered();
      }
      return true;
    case MESSAGE_SERVER_TICK:
      // The frame's stamp drives the clock; the server's time is not needed.
      packet.Read_Float();
      return !packet.Has_Error();
    case MESSAGE_SPEED: {
      const float multiplier = packet.Read_Float();
      if (packet.Has_Error()) {
        return false;
      }
      clock.Set_Multiplier(multiplier);
      Show_Speed_Line(multiplier);
      return true;
    }
    case MESSAGE_PAUSED:
      clock.Pause();
      running = false;
      // The server holds the game at the latest time a save can hold; the
      // pause's frame is stamped with it.
      if (clock.Current_Milliseconds() >= Time_Manager::LATEST_MILLISECONDS) {
        world.Show_Message_Line(Global_String_Table().Lookup(L"GAME_TIME_AT_ITS_END"));
      }
      return true;
    case MESSAGE_RESUMED:
      if (clock.Is_Paused()) {
        clock.Resume();
        running = true;
      }
      return true;
    case MESSAGE_UNLOCK_CLOCK:
      clock.Unlock();
      return true;
    case MESSAGE_LOCK_CLOCK:
      clock.Lock();
      return true;
    case MESSAGE_UNLOCK_CLOCK_FULLY:
      clock.Unlock_All();
      return true;
    case MESSAGE_WORLD_STATE: return Read_World_State(packet);
    case MESSAGE_SEND_CLIENT_STATE: return Send_Client_State();
    case MESSAGE_CLIENT_STATE: return Client_State_Message(packet);
    case MESSAGE_SAVED: world.Game_Saved(); return true;
    case MESSAGE_SAVE_FAILED: return Save_Failed_Message(packet);
    case MESSAGE_SERVER_CLOCK:
      if (!clock.Read_From_Packet(packet)) {
        return false;
      }
      clock.Set_Chase_Target(clock.Current_Milliseconds());
      return true;
    default:
      return false;
  }
}

// Nothing can be shown of a game whose game set this machine does not load.
bool Client::Read_Game_Set(Network_Packet &packet) {
  std::string path;
  packet.Read_String(path);
  if (packet.Has_Error()) {
    return false;
  }
  if (!Is_Game_Set_Path(path)) {
    Leave_Game("The server named a game set outside the data: " + Printable_Text(path));
    return false;
  }
  if (!world.Load_Game_Set(path)) {
    Leave_Game("The game set " + Printable_Text(path) + " did not load");
    return false;
  }
  if (quitAfterLevelStart) {
    world.Quit_Program();
  }
  return true;
}

void Client::Set_Quit_After_Level_Start(const bool on) { quitAfterLevelStart = on; }

bool Client::Quit_After_Level_Start() { return quitAfterLevelStart; }

void Client::Set_Schematics_For_All(const bool on) { schematicsForAll = on; }

bool Client::Schematics_For_All() { return schematicsForAll; }

void Client::Leave_Game(const std::string &reason) {
  leftGame = true;
  running = false;
  receivedFrames.clear();
  world.Leave_Game(reason);
}

// The game begins: the world builds the minimap and the game window loads
// the top panel's player flag; the chat window and the score list read the
// table kept here.
bool Client::Read_Player_Table(Network_Packet &packet) {
  const int32_t count = packet.Read_Int32();
  if (packet.Has_Error() || count < 0 ||
      static_cast<uint32_t>(count) > packet.Stream().Byte_Length() / MIN_PLAYER_ENTRY_BYTES) {
    return false;
  }
  std::vector<Player_Table_Entry> table(static_cast<size_t>(count));
  for (Player_Table_Entry &entry : table) {
    entry.playerId = packet.Read_Int32();
    packet.Read_Wide_String(entry.name);
    entry.colour = packet.Read_Int32();
  }
  if (packet.Has_Error()) {
    return false;
  }
  playerTable = std::move(table);
  running = true;
  world.Begin_Game();
  return true;
}

// An object made during play. Its creation state has a length only the
// object knows: without the object or its controller nothing after it in the
// frame can be found.
bool Client::Read_Object_Created(Network_Packet &packet) {
  const int32_t networkId = packet.Read_Int32();
  const int32_t blueprintIndex = packet.Read_Ranged(0, world.Blueprint_Count());
  const int32_t controllerId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Client_Side_Object *object = Find_Object(networkId);
  if (object == nullptr) {
    world.Create_Object(blueprintIndex, networkId);
    object = Find_Object(networkId);
  }
  Client_Side_Object *const controller = Find_Object(controllerId);
  if (object == nullptr || controller == nullptr) {
    Diagnostic_Trace("Object %d of blueprint %d under %d cannot be made; rest of its frame dropped\n", networkId,
                     blueprintIndex, controllerId);
    return false;
  }
  controller->Add_Member(object);
  if (!object->Read_Creation_State(packet)) {
    return false;
  }
  object->Reapply_Disable();
  return true;
}

// The server waits for the chosen player's user object to reach this client
// before the game runs: the profile sends the user once the player is known.
bool Client::Choose_Local_Player() {
  Client_Side_Object *const player = world.Choose_Local_Player(activePlayerId);
  if (player == nullptr) {
    Diagnostic_Trace("No player of the level is this machine's (network player %d)\n", activePlayerId);
    return true;
  }
  localPlayerId = player->Network_Id();
  Network_Packet chosen(8);
  const uint8_t type = MESSAGE_PLAYER_CHOSEN;
  chosen.Write_Bytes(&type, 1);
  chosen.Write_Int32(localPlayerId);
  Queue_Own_Message(chosen);
  world.Send_User_State(*player);
  return true;
}

Client_Side_Object *Client::Local_Player() const { return localPlayerId != 0 ? Find_Object(localPlayerId) : nullptr; }

bool Client::Read_Chat(Network_Packet &packet) {
  const int32_t sender = packet.Read_Int32();
  std::wstring text;
  packet.Read_Wide_String(text);
  if (packet.Has_Error()) {
    return false;
  }
  world.Chat_Received(sender, text);
  return true;
}

bool Client::Is_Network_Game() const {
  const Server *const server = Server::Instance();
  return host != nullptr || (server != nullptr && server->Host() != nullptr);
}

// Only the three speeds the game offers are named.
void Client::Show_Speed_Line(const float multiplier) {
  const wchar_t *key = nullptr;
  if (multiplier == 0.5f) {
    key = L"GAME_SPEED_SLOW";
  } else if (multiplier == 1.0f) {
    key = L"GAME_SPEED_NORMAL";
  } else if (multiplier == 2.0f) {
    key = L"GAME_SPEED_FAST";
  }
  if (key != nullptr) {
    world.Show_Message_Line(Global_String_Table().Lookup(key));
  }
}

void Client::Register_Object(Client_Side_Object *object) { objects.Add(object); }

void Client::Unregister_Object(Client_Side_Object *object) {
  objects.Remove(object);
  Remove_From_Groups(object);
  // An object deleted by other means must not be deleted again later.
  deferredDeletions.erase(std::remove(deferredDeletions.begin(), deferredDeletions.end(), object),
                          deferredDeletions.end());
}

Client_Side_Object *Client::Find_Object(const int32_t networkId) const {
  return static_cast<Client_Side_Object *>(objects.Find(networkId));
}

Client_Side_Object *Client::First_Object() const {
  CNetworkObjectList::Iterator iterator;
  return static_cast<Client_Side_Object *>(objects.First(iterator));
}

Client_Side_Object *Client::Next_Object(const int32_t networkId) const {
  CNetworkObjectList::Iterator iterator{networkId};
  return static_cast<Client_Side_Object *>(objects.Next(iterator));
}

void Client::Defer_Delete(Client_Side_Object *object) {
  if (std::find(deferredDeletions.begin(), deferredDeletions.end(), object) == deferredDeletions.end()) {
    deferredDeletions.push_back(object);
  }
}

// Whoever holds the object as a member would otherwise keep a dangling
// pointer to it.
void Client::Delete_Object(Client_Side_Object *object) {
  object->Release_From_Owner();
  object->Release_From_Controller();
  delete object;
}

void Client::Delete_Deferred() {
  while (!deferredDeletions.empty()) {
    Client_Side_Object *const object = deferredDeletions.front();
    deferredDeletions.erase(deferredDeletions.begin());
    Delete_Object(object);
  }
}

uint32_t Client::Current_Time() const {
  if (clipPresenter != nullptr && clipPresenter->Is_Open()) {
    return clipPresenter->Clip_Time();
  }
  return Time_Manager::Client_Clock().Current_Milliseconds();
}

void Client::Update() {
  if (!running) {
    return;
  }
  Time_Manager &clock = Time_Manager::Client_Clock();
  Unpack_Due_Frames();
  clock.Update();
  Unpack_Due_Frames();
  Update_Clip();
  Delete_Deferred();
  if (!clock.Is_Paused() && clock.Lock_Count() < 1 && clock.Elapsed_Time() > 0.0f) {
    Delete_Deferred();
    world.Update_Level();
    Delete_Deferred();
    world.Update_Sinking_Corpses();
    world.Update_Schematics();
    associationLines.clear();
    if (schematicsForAll) {
      for (Client_Side_Object *object = First_Object(); object != nullptr;
           object = Next_Object(object->Network_Id())) {
        object->Draw_Associations(associationLines);
      }
    }
    if (Manifestation_Presentation *const presentation = Manifestation_Presentation::Installed()) {
      presentation->Expire_Effects(clock.Current_Milliseconds());
    }
    ++frameCounter;
  }
  world.Update_Minimap_Markers();
  world.Update_Players();
}
