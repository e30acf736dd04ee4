/*
 * Turns the body of one server message into effects on this client: camera moves and paths, clips,
 * text windows, objectives, window buttons and sounds. Read picks a reader by message type, and
 * the reader takes the fields from the packet in their wire order. A reader's false means the body
 * did not read whole, while a message that read well but has nothing to act on here still gives
 * true. That is why the readers finish with the packet before they return early for a missing
 * client, another player or an unknown blueprint. Counts from the wire pass through Read_Count
 * before anything is sized or skipped by them.
 */
#include "players/Player_Interface_Messages.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Script_Windows.h"
#include "clientserver/Manifestor_Services.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Diagnostic_Trace.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "players/Client_Player.h"
#include "players/Player_Window_News.h"
#include "sound/Sound_Chooser.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Switches.h"

#include <array>
#include <cstdio>
#include <set>
#include <string>

namespace {

// What this client cannot show yet is said once per kind of message on
// standard error, so that a script's effect is never lost unseen.
void Warn_Not_Shown(const uint8_t type, const char *what) {
  static std::set<uint8_t> warned;
  if (warned.insert(type).second) {
    std::fprintf(stderr, "warning: message %d read, but this client shows no %s yet\n", type, what);
  }
}

// Compares addresses, so the player must be the very object the client holds. True also proves
// that Client::Instance() is not null; Open_Clip and the DISABLE_GAME_INTERFACE case of Read rely
// on this and use the instance without a test of their own.
bool Local(const Client_Player &player) {
  const Client *const client = Client::Instance();
  return client != nullptr && client->Local_Player() == &player;
}

// A clip opens only on the machine of the player it was sent to.
bool Open_Clip(const Client_Player &player, Network_Packet &packet) {
  const int32_t clipId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (Local(player)) {
    Client::Instance()->Open_Clip_Viewer(clipId);
  }
  return true;
}

// A DirectPlay link on either side: a joined machine, or a host with
// remote players.
bool Network_Game() {
  const Client *const client = Client::Instance();
  const Server *const server = Server::Instance();
  return (client != nullptr && client->Host() != nullptr) || (server != nullptr && server->Host() != nullptr);
}

// A camera's position and two-part direction, filled either from the wire by Read_Place or from
// the place the client has stored.
struct Camera_Place {
  Vec3<float> position{0.0f, 0.0f, 0.0f};
  Vec2<float> direction{0.0f, 0.0f};
};

// Takes five floats, position first and then direction. Each is read in a statement of its own
// because the order of the reads is the wire layout. Errors are not tested here: the caller must
// ask Has_Error before it uses the place.
Camera_Place Read_Place(Network_Packet &packet) {
  Camera_Place place;
  place.position.x = packet.Read_Float();
  place.position.y = packet.Read_Float();
  place.position.z = packet.Read_Float();
  place.direction.x = packet.Read_Float();
  place.direction.y = packet.Read_Float();
  return place;
}

// A count from the wire, checked against what the message still holds.
bool Read_Count(Network_Packet &packet, const uint32_t entryBits, int32_t &count) {
  count = packet.Read_Int32();
  // The tests run in this order for a reason: the sign is checked before the cast to unsigned, and
  // the product is formed in 64 bits so that it cannot wrap. With entries of 192 bits, a count of
  // 10 needs 1920 unread bits. After a false result count may hold the rejected number and must
  // not be used.
  return !packet.Has_Error() && count >= 0 && count <= Player_Interface_Messages::MAX_LISTED &&
         uint64_t(count) * entryBits <= packet.Stream().Unread_Bit_Count();
}

// Steps over a counted list whose content is not wanted.
bool Skip_Listed(Network_Packet &packet, const uint32_t entryBits) {
  int32_t count = 0;
  if (!Read_Count(packet, entryBits, count)) {
    return false;
  }
  // Discards the list in words of 32 bits, so entryBits has to be a multiple of 32 or the last
  // read would run past the list. Three entries of 96 bits make 288 bits and so nine reads; an
  // empty list makes none.
  for (int64_t bits = int64_t{count} * entryBits; bits > 0; bits -= 32) {
    packet.Read_Int32();
  }
  return !packet.Has_Error();
}

// Which fields are on the wire depends on the type: INTERPOLATE_CAMERA has a place and a duration,
// PLACE_CAMERA a place alone, INTERPOLATE_CAMERA_TO_STORED a duration alone, the two path-ending
// types one byte, and the rest nothing. The conditions before the error test spell out that
// layout, so a change to them changes what is read.
bool Read_Camera(Client_Player &player, const uint8_t type, Network_Packet &packet) {
  using M = Player_Interface_Messages;
  Camera_Place place;
  float duration = 0.0f;
  if (type == M::INTERPOLATE_CAMERA || type == M::PLACE_CAMERA) {
    place = Read_Place(packet);
  }
  if (type == M::INTERPOLATE_CAMERA || type == M::INTERPOLATE_CAMERA_TO_STORED) {
    duration = packet.Read_Float();
  }
  uint8_t runActions = 1;
  if (type == M::STOP_CAMERA_PATH || type == M::SKIP_CAMERA_PATH) {
    packet.Read_Bytes(&runActions, 1);
  }
  Client *const client = Client::Instance();
  // Tested ahead of the client and the player, so a broken body is reported even on a machine that
  // would not have moved its camera.
  if (packet.Has_Error()) {
    return false;
  }
  if (client == nullptr || !Local(player)) {
    return true;
  }
  if (type == M::INTERPOLATE_CAMERA_TO_STORED || type == M::PLACE_CAMERA_AT_STORED) {
    // Nothing stored: the camera stays where it is.
    if (!client->Has_Stored_Camera()) {
      return true;
    }
    // From here on the stored place stands in for one read from the packet, which lets both kinds
    // of message share their cases in the switch.
    place = {client->Stored_Camera_Position(), client->Stored_Camera_Direction()};
  }
  switch (type) {
    case M::STORE_CAMERA:
      client->Store_Camera(client->Camera_Position(), client->Camera_Direction());
      break;
    case M::INTERPOLATE_CAMERA:
    case M::INTERPOLATE_CAMERA_TO_STORED:
      client->Interpolate_Camera_To({place.position, place.direction, duration, 0, true});
      break;
    case M::PLACE_CAMERA:
    case M::PLACE_CAMERA_AT_STORED:
      // The running move is ended first, so that the place set next is the last thing done to the
      // camera.
      client->End_Camera_Move();
      client->Place_Camera(place.position, place.direction);
      break;
    default:
      // A smooth move under way ends as well as a path.
      client->End_Camera_Move();
      client->Camera_Paths().Request_Ending(
          type == M::SKIP_CAMERA_PATH ? Client_Camera_Paths::Ending::SKIP : Client_Camera_Paths::Ending::STOP,
          runActions != 0);
      break;
  }
  return true;
}

// 177 to 182 in pairs: the diplomacy, diplomatic report and tributes
// buttons, switched on by the first of each pair and off by the second.
bool Read_Window_Button(const uint8_t type, Network_Packet &packet) {
  std::string tooltipKey;
  packet.Read_String(tooltipKey);
  if (packet.Has_Error()) {
    return false;
  }
  Client *const client = Client::Instance();
  // Outside a network game the buttons are left as they are; the tooltip key has been read by
  // then, so the message still counts as read.
  if (client == nullptr || !Network_Game()) {
    return true;
  }
  // The order must follow the pairs of message types, and also
  // Client_Script_Windows::Window_Button, because offset / 2 serves as the index for both. Type
  // 180, for example, has offset 3: index 1 is the diplomatic report window, and the odd offset
  // switches it off. Read lets through only offsets 0 to 5, which keeps the index within the three
  // entries.
  static constexpr std::array<Client::Window_Flag, 3> WINDOWS = {
      Client::DIPLOMACY_WINDOW, Client::DIPLOMATIC_REPORT_WINDOW, Client::TRIBUTES_WINDOW};
  const int32_t offset = type - Player_Interface_Messages::ENABLE_DIPLOMACY_BUTTON;
  const Client::Window_Flag window = WINDOWS[static_cast<size_t>(offset / 2)];
  const bool enable = offset % 2 == 0;
  // Has to be worked out before the switch below, after which the old state is gone. The script
  // windows are told of the message even when nothing changed.
  const bool changed = client->Is_Window_Enabled(window) != enable;
  if (enable) {
    client->Enable_Window(window);
  } else {
    client->Disable_Window(window);
  }
  if (Client_Script_Windows *const windows = client->Script_Windows()) {
    windows->Window_Button_Switched(static_cast<Client_Script_Windows::Window_Button>(offset / 2), enable, changed,
                                    tooltipKey);
  }
  return true;
}

bool Read_Objectives(const Client_Player &player, const uint8_t type, Network_Packet &packet) {
  using M = Player_Interface_Messages;
  Client *const client = Client::Instance();
  const bool local = client != nullptr && Local(player);
  if (local && client->Script_Windows() != nullptr) {
    // Nothing has been taken from the packet yet, so the script windows get the body from its
    // start and their result becomes the result of the message. Any read added above this point
    // would shift their fields.
    return client->Script_Windows()->Objectives_Message(type, packet);
  }
  if (local) {
    Warn_Not_Shown(type, "mission objectives window");
  }
  // Reached when no script windows take the message: the fields are read and thrown away, type by
  // type, to bring the packet to the end of the body.
  switch (type) {
    case M::SET_ACTIVE_OBJECTIVES:
      packet.Read_Int32();
      // Each entry is three words of 32 bits.
      if (!Skip_Listed(packet, 96)) {
        return false;
      }
      break;
    case M::OBJECTIVES_MAP_GRAPHIC: {
      std::string fileName;
      packet.Read_String(fileName);
      break;
    }
    case M::INDICATE_OBJECTIVES_POSITION:
      packet.Read_Int32();
      packet.Read_Float();
      packet.Read_Float();
      break;
    case M::TRACK_OBJECTIVES_OBJECT:
      packet.Read_Int32();
      if (!Skip_Listed(packet, 32)) {
        return false;
      }
      break;
    // The types that hide or show an entry or stop indicating carry a single number.
    default:
      packet.Read_Int32();
      break;
  }
  return !packet.Has_Error();
}

// A camera path: its id, the start value, the keys (place, direction and
// time each) and the play mode. The local player's client flies it; a path
// the game set here lacks is dropped with a note.
bool Read_Camera_Path(const Client_Player &player, Network_Packet &packet) {
  Client_Camera_Path path;
  path.pathId = packet.Read_Int32();
  path.startOffset = packet.Read_Int32();
  int32_t count = 0;
  // 192 bits are the six 32-bit values of one key: five for the place and one for the time. The
  // check comes before the resize, so the vector never grows beyond what the message can fill.
  if (!Read_Count(packet, 192, count)) {
    return false;
  }
  path.keys.resize(static_cast<size_t>(count));
  for (Client_Camera_Path::Key &key : path.keys) {
    const Camera_Place place = Read_Place(packet);
    key.position = place.position;
    key.direction = place.direction;
    key.seconds = packet.Read_Float();
  }
  path.playMode = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Client *const client = Client::Instance();
  if (client == nullptr || !Local(player)) {
    return true;
  }
  const Camera_Path_Blueprint *const blueprint = Camera_Path_Blueprint::Registry.Find_By_Id(path.pathId);
  if (blueprint == nullptr) {
    Diagnostic_Trace("Camera path %d is not in this game set: not flown\n", path.pathId);
    return true;
  }
  // Name, start and loop settings come from this machine's blueprint, not from the message, and
  // must be filled in before the path is moved into Play.
  path.name = To_Lower_Ascii(blueprint->Get_Name());
  path.startAtCurrent = blueprint->Starts_At_Current();
  path.loop = blueprint->Loops();
  client->Camera_Paths().Play(std::move(path));
  return true;
}

// 126 opens a text window, 168 closes one (-1: every one).
bool Read_Text_Window(const Client_Player &player, const uint8_t type, Network_Packet &packet) {
  const int32_t blueprintId = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Client *const client = Client::Instance();
  if (client == nullptr || !Local(player)) {
    return true;
  }
  if (type == Player_Interface_Messages::OPEN_TEXT_WINDOW) {
    client->Open_Game_Text_Window(blueprintId);
  } else {
    client->Close_Game_Text_Window(blueprintId);
  }
  return true;
}

// The local player hears the blueprint's sound for one request at the
// place, near or far as the listener stands; other players' replicas and a
// blueprint without a sound for the tag play nothing.
bool Read_Sound_At(const Client_Player &player, Network_Packet &packet) {
  const Manifestor_Services *const services = Manifestor_Services::Installed();
  // The range of the tag depends on the number of sound tags in the installed services, and is 0
  // to 0 without them. Missing services do not end the function here, since the rest of the body
  // must still be read.
  const int32_t soundTag = packet.Read_Ranged(0, services != nullptr ? services->Sound_Tag_Count() : 0);
  const int32_t blueprintIndex = packet.Read_Int32();
  Vec3<float> position;
  position.x = packet.Read_Float();
  position.y = packet.Read_Float();
  position.z = packet.Read_Float();
  if (packet.Has_Error()) {
    return false;
  }
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (!Local(player) || !Sound_Switches::Sound_On() || manager == nullptr || services == nullptr) {
    return true;
  }
  // Each lookup may come back null and the next one passes that on, so an index without a
  // blueprint, a blueprint without a sound map and a tag without a sound all end at the one test
  // below.
  const Manifestor_Blueprint *const blueprint = services->Manifestor_At(blueprintIndex);
  const Sound_Chooser *const map = blueprint != nullptr ? services->Sound_Map_Of(*blueprint) : nullptr;
  Sound_Handle *const sound = map != nullptr ? map->Select_Sound_For_Position(soundTag, 1, position) : nullptr;
  if (sound != nullptr) {
    manager->Register_Player_Source(soundTag, static_cast<uint32_t>(blueprintIndex), *sound, position);
  }
  return true;
}

}  // namespace

// The cases that share a reader hand the type on, since the reader needs it to know the layout and
// the effect. Types without a body, such as DISABLE_GAME_INTERFACE, touch the packet not at all
// and give true.
std::optional<bool> Player_Interface_Messages::Read(Client_Player &player, const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case OPEN_CLIP:
      return Open_Clip(player, packet);
    case OPEN_TEXT_WINDOW:
    case CLOSE_TEXT_WINDOW:
      return Read_Text_Window(player, type, packet);
    case SET_ACTIVE_OBJECTIVES:
    case OBJECTIVES_MAP_GRAPHIC:
    case HIDE_OBJECTIVES_ENTRY:
    case SHOW_OBJECTIVES_ENTRY:
    case SHOW_OBJECTIVES_ENTRY_INACTIVE:
    case INDICATE_OBJECTIVES_POSITION:
    case STOP_INDICATING_OBJECTIVES:
    case TRACK_OBJECTIVES_OBJECT:
      return Read_Objectives(player, type, packet);
    case STORE_CAMERA:
    case INTERPOLATE_CAMERA:
    case INTERPOLATE_CAMERA_TO_STORED:
    case PLACE_CAMERA:
    case PLACE_CAMERA_AT_STORED:
    case STOP_CAMERA_PATH:
    case SKIP_CAMERA_PATH:
      return Read_Camera(player, type, packet);
    case PLAY_CAMERA_PATH:
      return Read_Camera_Path(player, packet);
    case DISABLE_GAME_INTERFACE:
      if (Local(player)) {
        Client::Instance()->Disable_Game_Interface(false);
      }
      return true;
    case ENABLE_GAME_INTERFACE:
      if (Client *const client = Client::Instance()) {
        client->Enable_Game_Interface(true);
      }
      return true;
    case PLAY_SOUND_AT:
      return Read_Sound_At(player, packet);
    // The rest of the frame is still read: what follows in it happened in
    // the game all the same, and the game ends only after the frame.
    case EXIT_TO_MAIN_MENU:
      // Without an installed listener, or for another player, the request is dropped and the
      // message still counts as read.
      if (Player_Window_News *const news = Player_Window_News::Installed(); news != nullptr && Local(player)) {
        news->Exit_To_Main_Menu_Requested();
      }
      return true;
    case DISPLAY_LOAD_GAME_MENU:
      if (Player_Window_News *const news = Player_Window_News::Installed(); news != nullptr && Local(player)) {
        news->Load_Window_Requested();
      }
      return true;
    default:
      // The six button types have no cases of their own; Read_Window_Button tells them apart by
      // their distance from the first.
      if (type >= ENABLE_DIPLOMACY_BUTTON && type <= DISABLE_TRIBUTES_BUTTON) {
        return Read_Window_Button(type, packet);
      }
      // The packet is untouched at this point, so the caller can offer the same body to another
      // reader.
      return std::nullopt;
  }
}
