/*
 * Reads each request's body, checks its values against the level and the game set, and then
 * changes the player or answers a client. A request that was read whole but refused still returns
 * true, because false tells the caller that the body could not be read. Reports about clips,
 * camera paths and text windows must also match a showing recorded in the player's Presented_Items
 * before their sequences run. Answers are built in packets leased from the thread's pool and
 * mostly leave through Reply.
 */
#include "players/Player_Requests.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Request_Policy.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "gameset/Clip_3D_Blueprint.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Game_Set.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/User_Blueprint.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "players/Player_Messages.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/Server_User.h"
#include "sound/Sound_Switches.h"

#include <algorithm>
#include <cmath>

namespace {

using Request_Messages = Player_Messages;

// Keep this in step with the switch in Handle. A type listed here without a case falls through to
// Worker_Group and fails there, and a case whose type is not listed is never reached through
// Player_Messages.
constexpr uint8_t REQUESTS_HANDLED[] = {
    Request_Messages::SET_DIPLOMATIC_STATUS,
    Request_Messages::SWITCH_COMPUTER_PLAYER,
    Request_Messages::SET_START_CAMERA,
    Request_Messages::USER_STATE_FILE,
    Request_Messages::NEW_USER,
    Request_Messages::CLIP_FINISHED,
    Request_Messages::ASK_CAMERA_PATH,
    Request_Messages::TRIBUTE,
    Request_Messages::DIPLOMATIC_OFFER,
    Request_Messages::SET_PLAYER_FLAG,
    Request_Messages::MUSIC_STARTED,
    Request_Messages::MUSIC_STOPPED,
    Request_Messages::ASK_UNITS_DOING_SAME_ORDER,
    Request_Messages::ASK_SHOP_KEEPERS_AND_GOLD_MINERS,
    Request_Messages::ASK_FARMERS,
    Request_Messages::ASK_WOOD_AND_MINE_WORKERS,
    Request_Messages::ASK_BUILDERS,
    Request_Messages::ASK_IDLE_PEASANTS,
    Request_Messages::CAMERA_PATH_FINISHED,
    Request_Messages::TEXT_WINDOW_BUTTON,
    Request_Messages::ASK_FINDER,
    Request_Messages::SET_STATISTICS_WANTED,
};

// The interface's worker groups: one or two finders each, results in this
// order.
struct Worker_Group_Finders {
  uint8_t type;
  const char *first;
  // Null when the group has a single finder.
  const char *second;
};

constexpr Worker_Group_Finders WORKER_GROUPS[] = {
    {Request_Messages::ASK_SHOP_KEEPERS_AND_GOLD_MINERS, "Number Of Shop Keepers", "All peasants gold mining"},
    {Request_Messages::ASK_FARMERS, "All peasants farming", nullptr},
    {Request_Messages::ASK_WOOD_AND_MINE_WORKERS, "All peasants gathering wood", "All peasants mining"},
    {Request_Messages::ASK_BUILDERS, "All peasants building", nullptr},
    {Request_Messages::ASK_IDLE_PEASANTS, "All peasants idle", nullptr},
};

bool Is_Status_Of_Ladder(const int32_t status) {
  return status >= 0 && status < Game_Set::Diplomatic_Statuses.Count();
}

void Requests_Write_Type(Network_Packet &packet, const uint8_t type) { packet.Write_Bytes(&type, 1); }

// A name the game set does not define leaves the results as they were, so the question is still
// answered, possibly with an empty list.
void Find_Into(const char *name, Server_Side_Object &context, Server_Finder_Result_List &results) {
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Name(name);
  if (finder != nullptr) {
    finder->Find_Server(context, results);
  }
}

// The interface asks about objects it shows; a disabled character stands
// for the object that carries it.
// A disabled character stands for the building it is inside, else for
// what carries it.
Server_Side_Object *Shown_For(Server_Side_Object &found, const int32_t passengers) {
  if (!found.Is_Disabled()) {
    return &found;
  }
  void *part = nullptr;
  if (!found.Query_Interface(Server_Side_Object::SERVER_CHARACTER_ID, &part)) {
    return nullptr;
  }
  if (Server_Building *const building = static_cast<Server_Character *>(part)->Containing_Building()) {
    return building;
  }
  // A negative category means there is no passenger relation to follow, so a disabled character
  // outside a building is left out.
  if (passengers < 0) {
    return nullptr;
  }
  const std::map<int32_t, Server_Side_Object *> *const associates = found.Find_Associates(passengers);
  // The map is ordered by key, so with several associates the one with the lowest key is chosen.
  return associates != nullptr && !associates->empty() ? associates->begin()->second : nullptr;
}

}  // namespace

bool Player_Requests::Handles(const uint8_t type) {
  return std::find(std::begin(REQUESTS_HANDLED), std::end(REQUESTS_HANDLED), type) != std::end(REQUESTS_HANDLED);
}

bool Player_Requests::Handle(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case Request_Messages::SET_DIPLOMATIC_STATUS:
      return Set_Diplomatic_Status(packet);
    case Request_Messages::DIPLOMATIC_OFFER:
      return Diplomatic_Offer(packet);
    case Request_Messages::TRIBUTE:
      return Tribute(packet);
    case Request_Messages::SET_START_CAMERA:
      return Set_Start_Camera(packet);
    case Request_Messages::SWITCH_COMPUTER_PLAYER:
      // This message has no body, so nothing is read and the request cannot fail.
      player.Toggle_Computer_Player();
      return true;
    case Request_Messages::SET_PLAYER_FLAG:
      return Set_Player_Flag(packet);
    case Request_Messages::MUSIC_STARTED:
    case Request_Messages::MUSIC_STOPPED:
      return Music_Changed(type == Request_Messages::MUSIC_STARTED);
    case Request_Messages::SET_STATISTICS_WANTED:
      // The body is a single bit, as in the skipping layout. Reading a byte here would run past
      // it.
      player.Set_Statistics_Wanted(packet.Read_Bit() ? 1 : 0);
      return !packet.Has_Error();
    case Request_Messages::USER_STATE_FILE:
      return User_State_File(packet);
    case Request_Messages::NEW_USER:
      return New_User(packet);
    case Request_Messages::CLIP_FINISHED:
      return Clip_Finished(packet);
    case Request_Messages::ASK_UNITS_DOING_SAME_ORDER:
      return Units_Doing_Same_Order(packet);
    case Request_Messages::ASK_FINDER:
      return Finder_For_Interface(packet);
    case Request_Messages::ASK_CAMERA_PATH:
      return Camera_Path_Asked(packet);
    case Request_Messages::CAMERA_PATH_FINISHED:
      return Camera_Path_Finished(packet);
    case Request_Messages::TEXT_WINDOW_BUTTON:
      return Text_Window_Button(packet);
    default:
      // The five worker group questions arrive here. They have no body, so the packet is not
      // passed on.
      return Worker_Group(type);
  }
}

bool Player_Requests::Set_Diplomatic_Status(Network_Packet &packet) {
  const int32_t otherId = packet.Read_Int32();
  const int32_t status = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Server_Player *const other = Other_Player(otherId);
  // An unknown player or a status off the ladder changes nothing and gets no answer, but the body
  // was read whole, hence true.
  if (other == nullptr || !Is_Status_Of_Ladder(status)) {
    return true;
  }
  player.Set_Diplomatic_Status(other, status);
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  Requests_Write_Type(answer, Request_Messages::DIPLOMATIC_STATUS_SET);
  answer.Write_Int32(otherId);
  answer.Write_Int32(status);
  Reply(answer);
  return true;
}

bool Player_Requests::Diplomatic_Offer(Network_Packet &packet) {
  const int32_t otherId = packet.Read_Int32();
  const int32_t offer = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Server_Player *const other = Other_Player(otherId);
  // -1 is the request to withdraw and lies off the ladder, so it has to be let through before the
  // ladder test.
  if (other == nullptr || (offer != -1 && !Is_Status_Of_Ladder(offer))) {
    return true;
  }
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  // Only a status below the current one can be offered.
  if (offer == -1 || offer >= player.Get_Diplomatic_Status(other)) {
    // An offer that is not below the current status counts as a withdrawal. At status 2, offers of
    // 2 and 3 end here, while 1 is stored as a new offer.
    player.Withdraw_Diplomatic_Offer(other);
    // The withdrawal carries only the other player's id, while the offer below carries the id and
    // the status. The type byte is what tells a reader which length to expect.
    Requests_Write_Type(answer, Request_Messages::OFFER_WITHDRAWN);
    answer.Write_Int32(otherId);
  } else {
    player.Set_Diplomatic_Offer(other, offer);
    Requests_Write_Type(answer, Request_Messages::OFFER_MADE);
    answer.Write_Int32(otherId);
    answer.Write_Int32(offer);
  }
  Reply(answer);
  return true;
}

bool Player_Requests::Tribute(Network_Packet &packet) {
  const int32_t receiverId = packet.Read_Int32();
  // The item takes two bytes on the wire, which makes the body 32 + 16 + 32 = 80 bits, the same as
  // in the skipping layout.
  int16_t item = 0;
  packet.Read_Bytes(&item, 2);
  float amount = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  Server_Player *const receiver = Other_Player(receiverId);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  bool tributeItem = false;
  // Without a current game set the loop never runs, no item counts as a tribute item, and the
  // request is refused below.
  for (int32_t i = 0; gameSet != nullptr && i < gameSet->Get_Tribute_Count(); ++i) {
    tributeItem = tributeItem || gameSet->Get_Tribute_Item(i) == item;
  }
  // A negative, infinite or not-a-number amount would take from the
  // receiver or corrupt both stocks.
  if (receiver == nullptr || receiver == &player || !tributeItem || !std::isfinite(amount) || amount <= 0.0f) {
    Diagnostic_Trace("Tribute of item %d to network id %d refused\n", item, receiverId);
    return true;
  }
  // The amount is cut to the player's stock before either side changes, so a request for 500 from
  // a stock of 200 moves 200. The same cut amount is then taken from one stock and added to the
  // other.
  amount = std::min(amount, player.Get_Item(item));
  player.Set_Item(item, player.Get_Item(item) - amount);
  receiver->Set_Item(item, receiver->Get_Item(item) + amount);
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  Requests_Write_Type(answer, Request_Messages::TRIBUTE);
  // This goes to the receiver's client, so Reply, which writes to the sending player's own client,
  // cannot be used. The message is just the type byte, without the item, the amount or the giver.
  if (Server *const server = Server::Instance()) {
    server->Send_To_Player(receiver, receiver->Network_Id(), answer);
  }
  return true;
}

bool Player_Requests::Set_Start_Camera(Network_Packet &packet) {
  float values[5];
  // All five values are read before any is judged, so a rejected camera still leaves the packet at
  // the end of the body.
  for (float &value : values) {
    value = packet.Read_Float();
  }
  if (packet.Has_Error()) {
    return false;
  }
  // The camera is saved with the player: a value that is not a number
  // would be written into the save.
  if (!std::all_of(std::begin(values), std::end(values), [](const float value) { return std::isfinite(value); })) {
    return true;
  }
  // The wire order differs from the argument order: the first two floats form the second argument
  // and the last three the vector. One value that is not finite discards the whole camera.
  player.Set_Start_Camera(Vec3<float>{values[2], values[3], values[4]}, {values[0], values[1]});
  return true;
}

bool Player_Requests::Set_Player_Flag(Network_Packet &packet) {
  const int32_t index = packet.Read_Int32();
  uint8_t value = 0;
  packet.Read_Bytes(&value, 1);
  if (packet.Has_Error()) {
    return false;
  }
  // Flags 0 to 2 exist for a client. Another index is ignored without being counted as a refusal,
  // and the value byte is passed on as it came.
  if (index < 0 || index > 2) {
    return true;
  }
  // The resource grant is a cheat: only the host's own player in a game
  // where nobody else plays may switch it.
  if (index == 0 && !Server_Request_Policy::Current().Is_Host_Alone(sender)) {
    Server_Side_Object::Count_Refusal();
    Diagnostic_Trace("Resource grant for network id %d refused\n", player.Network_Id());
    return true;
  }
  player.Set_Player_Flag(index, value);
  return true;
}

bool Player_Requests::Music_Changed(const bool playing) {
  // With music switched off the report is accepted but the player's state stays as it was.
  if (Sound_Switches::Music_On()) {
    player.Set_Music_Playing(playing ? 1 : 0);
  }
  return true;
}

bool Player_Requests::Clip_Finished(Network_Packet &packet) {
  const int32_t clipId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const Clip_3D_Blueprint *const clip = Clip_3D_Blueprint::Registry.Find_By_Id(clipId);
  if (clip == nullptr) {
    Diagnostic_Trace("Network id %d reported the end of clip %d, which the game set lacks; dropped\n",
                     player.Network_Id(), clipId);
    return true;
  }
  // The showing is used up before the sequence runs, so a repeated report finds nothing left and
  // cannot run the sequence twice.
  if (!Was_Shown(Presented_Items::CLIP, clipId, true, "the end of clip")) {
    return true;
  }
  clip->Get_Post_Clip_Sequence().Execute(&player);
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  Requests_Write_Type(answer, Request_Messages::CLIP_FINISHED);
  if (Server *const server = Server::Instance()) {
    // Addressed to id 0 and not to the player's network id, which is why Reply is not used here.
    server->Send_To_Player(&player, 0, answer);
  }
  return true;
}

// The two values are the client's own, given back untouched around the keys.
bool Player_Requests::Camera_Path_Asked(Network_Packet &packet) {
  const int32_t pathId = packet.Read_Int32();
  uint8_t startValue[4] = {};
  uint8_t playMode[4] = {};
  // Taken as raw bytes and never interpreted, so every bit pattern goes back exactly as it was
  // sent.
  packet.Read_Bytes(startValue, 4);
  packet.Read_Bytes(playMode, 4);
  if (packet.Has_Error()) {
    return false;
  }
  const Camera_Path_Blueprint *const path = Camera_Path_Blueprint::Registry.Find_By_Id(pathId);
  if (path == nullptr) {
    Diagnostic_Trace("Camera path %d asked for by network id %d is not in the game set\n", pathId,
                     player.Network_Id());
    return true;
  }
  // A restart only checks the showing and leaves it in place. Using it up here would make the
  // later report of the path's end fail in Camera_Path_Finished.
  if (!Was_Shown(Presented_Items::CAMERA_PATH, pathId, false, "a restart of camera path")) {
    return true;
  }
  path->Send_Path(player, startValue, playMode);
  return true;
}

bool Player_Requests::Camera_Path_Finished(Network_Packet &packet) {
  const int32_t pathId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const Camera_Path_Blueprint *const path = Camera_Path_Blueprint::Registry.Find_By_Id(pathId);
  if (path == nullptr) {
    Diagnostic_Trace("Camera path %d finished for network id %d is not in the game set\n", pathId,
                     player.Network_Id());
    return true;
  }
  // The end does use up the showing. Afterwards a restart of this path is refused too, unless
  // another showing of it is still counted.
  if (!Was_Shown(Presented_Items::CAMERA_PATH, pathId, true, "the end of camera path")) {
    return true;
  }
  path->Get_Post_Play_Sequence().Execute(&player);
  return true;
}

bool Player_Requests::Text_Window_Button(Network_Packet &packet) {
  const int32_t windowId = packet.Read_Int32();
  const int32_t position = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const CGameTextWindowBlueprint *const window = CGameTextWindowBlueprint::Registry.Find_By_Id(windowId);
  // A missing window and a missing button both end as a null button, so the check below covers
  // both. The button is looked up before the showing is taken, so a wrong position does not cost
  // the player the window's showing.
  CGameTextWindowBlueprint::Button *const button = window != nullptr ? window->Get_Button(position) : nullptr;
  if (button == nullptr) {
    Diagnostic_Trace("Text window %d has no button %d pressed by network id %d\n", windowId, position,
                     player.Network_Id());
    return true;
  }
  // One press ends the showing, so a second press on any button of the same window is refused
  // unless the window was shown again.
  if (!Was_Shown(Presented_Items::TEXT_WINDOW, windowId, true, "a button of text window")) {
    return true;
  }
  button->clickSequence.Execute(&player);
  return true;
}

// The answers about what the server showed this player come from that
// player's client, once for each showing; a client that speaks of another
// player's path, or of one it was never shown, could run any of the
// level's sequences at will.
bool Player_Requests::Was_Shown(const Presented_Items::Kind kind, const int32_t id, const bool useUp,
                                const char *const what) {
  Presented_Items &presented = player.Presented();
  // Take removes one showing and Holds only looks. Both are false for an item with no showing
  // left.
  if (useUp ? presented.Take(kind, id) : presented.Holds(kind, id)) {
    return true;
  }
  Server_Side_Object::Count_Refusal();
  Diagnostic_Trace("Network id %d reported %s %d, which it was not shown; refused\n", player.Network_Id(), what, id);
  return false;
}

bool Player_Requests::Units_Doing_Same_Order(Network_Packet &packet) {
  const int32_t objectId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(objectId) : nullptr;
  if (object == nullptr) {
    return true;
  }
  Server_Finder_Result_List found;
  // The search runs from the object asked about, not from the player as the worker groups do.
  Find_Into("Units Doing Same Order", *object, found);
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  Requests_Write_Type(answer, Request_Messages::UNITS_DOING_SAME_ORDER);
  // The object asked about is written first and counted along with the results. Four found units
  // give a count of 5 followed by five ids, and an empty result still gives a count of 1.
  answer.Write_Int32(static_cast<int32_t>(found.size()) + 1);
  answer.Write_Int32(objectId);
  for (const Server_Side_Object *const each : found) {
    answer.Write_Int32(each->Network_Id());
  }
  Reply(answer);
  return true;
}

bool Player_Requests::Worker_Group(const uint8_t type) {
  for (const Worker_Group_Finders &group : WORKER_GROUPS) {
    if (group.type != type) {
      continue;
    }
    Server_Finder_Result_List found;
    Find_Into(group.first, player, found);
    if (group.second != nullptr) {
      Find_Into(group.second, player, found);
    }
    // The answer is sent even when nothing was found, with a count of 0, unlike
    // Finder_For_Interface, which stays silent on an empty result.
    Reply_Ids(Request_Messages::WORKER_GROUP, std::vector<Server_Side_Object *>(found.begin(), found.end()));
    return true;
  }
  return false;
}

bool Player_Requests::Finder_For_Interface(Network_Packet &packet) {
  const int32_t finderId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const Object_Finder_Blueprint *const finder = Object_Finder_Blueprint::Registry.Find_By_Id(finderId);
  if (finder == nullptr) {
    return true;
  }
  Server_Finder_Result_List found;
  {
    // The guard lives only inside this block, so it covers this one search and has ended before
    // the results are translated.
    const Finder_Admission::Disabled_Objects_Found whileAsking;
    finder->Find_Server(player, found);
  }
  const int32_t passengers = Associate_Category_Registry::Names().Find("Passengers", true);
  std::vector<Server_Side_Object *> shown;
  for (Server_Side_Object *const each : found) {
    if (Server_Side_Object *const object = Shown_For(*each, passengers)) {
      shown.push_back(object);
    }
  }
  if (!shown.empty()) {
    Reply_Ids(Request_Messages::FINDER_RESULT, shown);
  }
  return true;
}

Server_Player *Player_Requests::Other_Player(const int32_t networkId) const {
  Server_Level *const level = player.Level();
  // A player that is not in a level has nobody to name, and callers treat the null like an unknown
  // id.
  return level != nullptr ? Server_Player::Find_Player_By_Id(level->Players(), networkId) : nullptr;
}

void Player_Requests::Reply(const Network_Packet &packet) const {
  // Without a running server the answer is dropped silently.
  if (Server *const server = Server::Instance()) {
    server->Send_To_Player(&player, player.Network_Id(), packet);
  }
}

void Player_Requests::Reply_Ids(const uint8_t type, const std::vector<Server_Side_Object *> &objects) const {
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  Requests_Write_Type(answer, type);
  // The count goes before the ids so that the reader knows where the list ends. Three objects make
  // 1 + 4 + 12 = 17 bytes.
  answer.Write_Int32(static_cast<int32_t>(objects.size()));
  for (const Server_Side_Object *const object : objects) {
    answer.Write_Int32(object->Network_Id());
  }
  Reply(answer);
}

bool Player_Requests::User_State_File(Network_Packet &packet) {
  const int32_t length = packet.Read_Int32();
  // The length is checked against the unread bits before either buffer below is allocated, so the
  // packet's own size bounds both of them.
  if (packet.Has_Error() || length < 0 || uint64_t(uint32_t(length)) * 8 > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  if (length > Player_Messages::MAX_USER_STATE_BYTES) {
    Server_Side_Object::Count_Refusal();
    Diagnostic_Trace("User state of %d bytes for network id %d refused\n", length, player.Network_Id());
    // An oversized file is refused but still read to its end, so whatever follows it in the packet
    // is read from the right place. The refusal itself counts as success.
    std::vector<uint8_t> sink(static_cast<size_t>(length));
    packet.Read_Bytes(sink.data(), static_cast<uint32_t>(length));
    return !packet.Has_Error();
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  packet.Read_Bytes(bytes.data(), static_cast<uint32_t>(length));
  if (packet.Has_Error()) {
    return false;
  }
  // The id is taken only after the whole file has arrived, so a broken message does not use one
  // up. Outside a level there is no id and the file is dropped.
  const int32_t networkId = Player_Messages::Take_Unique_Id(player);
  if (networkId >= 0) {
    Give_User(Server_User::Read_State_File(bytes, networkId));
  }
  return true;
}

bool Player_Requests::New_User(Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  const int32_t networkId = Player_Messages::Take_Unique_Id(player);
  // As with a state file, no user is created before the player is in a level.
  if (networkId >= 0) {
    Give_User(new Server_User(networkId, User_Blueprint::Registry.Find_By_Id(blueprintId)));
  }
  return true;
}

void Player_Requests::Give_User(Server_User *const user) {
  if (user == nullptr) {
    return;
  }
  // A client that sends its user again replaces the first one, which
  // nothing would hold any more.
  Server_Side_Object *const earlier = player.User();
  // The earlier user was fetched before this call because adoption can change what User() returns.
  // If the player declines, the new user still belongs to this method and is deleted, and the
  // earlier one stays.
  if (!player.Adopt(user)) {
    delete user;
    return;
  }
  // The comparison keeps a user that was already the player's own from being removed right after
  // its adoption.
  if (earlier != nullptr && earlier != user) {
    earlier->Remove();
  }
  // The controller is set only when adoption has not already done so.
  if (user->Controller() != &player) {
    user->Set_Controller(&player);
  }
  user->Take_Pending_Chosen_Celestial();
  if (Server *const server = Server::Instance()) {
    // Announced last, so clients hear of the user once its controller and its pending choice are
    // settled.
    server->Announce_Object(*user);
  }
}
