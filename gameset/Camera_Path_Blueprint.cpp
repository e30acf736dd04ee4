/*
 * Reads a camera path from its script block and sends it to one player's client. Parsing collects
 * the keys in script order, each a place and a time still to be worked out; sending works them out
 * against the given player, so one path can yield different numbers for different players.
 */
#include "gameset/Camera_Path_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "v/Structures/Spatial.h"

Camera_Path_Blueprint::Camera_Path_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here because destroying the keys needs the complete place and time types, which the
// header only declares.
Camera_Path_Blueprint::~Camera_Path_Blueprint() = default;

bool Camera_Path_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_INTERPOLATE_TO:
      Read_Key(parser);
      return true;
    case GSK_POST_PLAY_SEQUENCE:
      postPlaySequence.Read(parser, GSK_END_POST_PLAY_SEQUENCE);
      return true;
    case GSK_START_AT_CURRENT_CAMERA_POSITION:
      startAtCurrent = true;
      return true;
    case GSK_LOOP_CAMERA_PATH:
      loop = true;
      return true;
    // The check waits for the end of the block, when no more keys can come. Entries that were left
    // out do not count, so a block whose entries all failed is invalid too.
    case END_OF_BLOCK:
      // A path without keys has nothing to fly.
      if (keys.empty()) {
        Diagnostic_Trace("Camera path \"%s\" has no INTERPOLATE_TO entry\n", Get_Name().c_str());
        OK = false;
      }
      return false;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

void Camera_Path_Blueprint::Read_Key(Text_File_Parser &parser) {
  Key key;
  key.place = Position_Determination_Blueprint::Create_From_Parser(parser);
  // The time stands after the place on the line, so it is read only once the place has been.
  if (key.place != nullptr) {
    key.time = Value_Determination_Blueprint::Create_From_Parser(parser);
  }
  if (key.place == nullptr || key.time == nullptr) {
    Diagnostic_Trace("Camera path \"%s\": an INTERPOLATE_TO entry that does not read is left out\n",
                     Get_Name().c_str());
    return;
  }
  keys.push_back(std::move(key));
}

bool Camera_Path_Blueprint::Send_Path(Server_Side_Object &player, const uint8_t (&startValue)[4],
                                      const uint8_t (&playMode)[4]) const {
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &packet = *packetLease;
  const uint8_t type = MESSAGE_PLAY_PATH;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(Get_Id());
  packet.Write_Bytes(startValue, 4);
  packet.Write_Int32(static_cast<int32_t>(keys.size()));
  // The count is already written, so a place that fails abandons the half-filled packet unsent.
  // Each key adds six floats: three keys make eighteen.
  for (const Key &key : keys) {
    Spatial place;
    if (!key.place->Compute(player, place)) {
      return false;
    }
    packet.Write_Float(place.position.x);
    packet.Write_Float(place.position.y);
    packet.Write_Float(place.position.z);
    packet.Write_Float(place.pitch);
    packet.Write_Float(place.heading);
    packet.Write_Float(key.time->Evaluate_Server(player));
  }
  packet.Write_Bytes(playMode, 4);
  Server *const server = Server::Instance();
  // Write errors are checked once, after the last field, instead of after each write.
  if (server == nullptr || packet.Has_Error()) {
    return false;
  }
  server->Send_To_Player(&player, player.Network_Id(), packet);
  return true;
}
