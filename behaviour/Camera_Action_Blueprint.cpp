/*
 * Reads the camera actions from their script lines and fills in the messages they send. The
 * constructors take the arguments in line order and stop at the first that does not read, leaving
 * OK false. Write_Fields later evaluates the stored expressions on the context, so one action can
 * give a different place or time on each run. Play_Camera_Path_Blueprint instead sends through its
 * path, from its own Execute.
 */
#include "behaviour/Camera_Action_Blueprint.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "players/Server_Player.h"
#include "v/Structures/Spatial.h"

namespace {

// Reads a position expression, clearing the flag when there is none.
std::unique_ptr<Position_Determination_Blueprint> Read_Position(Text_File_Parser &parser, bool &ok) {
  std::unique_ptr<Position_Determination_Blueprint> read = Position_Determination_Blueprint::Create_From_Parser(parser);
  // The flag is only ever lowered, so a good read cannot hide an earlier failure.
  ok = ok && read != nullptr;
  return read;
}

std::unique_ptr<Value_Determination_Blueprint> Read_Value(Text_File_Parser &parser, bool &ok) {
  std::unique_ptr<Value_Determination_Blueprint> read = Value_Determination_Blueprint::Create_From_Parser(parser);
  ok = ok && read != nullptr;
  return read;
}

// The place the expression gives on the context, as position then pitch
// and heading; false when it gives none.
bool Write_Place(const Position_Determination_Blueprint &position, Server_Side_Object &context,
                 Network_Packet &packet) {
  Spatial place;
  // The place is computed before anything is written, so a failure leaves the packet as it was.
  if (!position.Compute(context, place)) {
    return false;
  }
  packet.Write_Float(place.position.x);
  packet.Write_Float(place.position.y);
  packet.Write_Float(place.position.z);
  packet.Write_Float(place.pitch);
  packet.Write_Float(place.heading);
  return true;
}

}  // namespace

Store_Camera_Position_Blueprint::Store_Camera_Position_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_STORE) {
  Read_Own_Finder(parser);
}

Snap_Camera_To_Stored_Position_Blueprint::Snap_Camera_To_Stored_Position_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_SNAP_TO_STORED) {
  Read_Own_Finder(parser);
}

// OK lives in a base class and is thus already initialised when the member initialiser passes it
// on by reference.
Snap_Camera_To_Position_Blueprint::Snap_Camera_To_Position_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_SNAP_TO_POSITION), position(Read_Position(parser, OK)) {
  if (OK) {
    Read_Own_Finder(parser);
  }
}

Snap_Camera_To_Position_Blueprint::~Snap_Camera_To_Position_Blueprint() = default;

bool Snap_Camera_To_Position_Blueprint::Write_Fields(Server_Side_Object &context, Network_Packet &packet) const {
  return Write_Place(*position, context, packet);
}

Interpolate_Camera_To_Position_Blueprint::Interpolate_Camera_To_Position_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_INTERPOLATE_TO_POSITION), position(Read_Position(parser, OK)) {
  // The time is read in the body because it follows the position on the line and is worth reading
  // only if that succeeded. Either pointer can be null in an action whose OK is false, and
  // Write_Fields uses both unchecked, so it must run only on a valid action.
  if (OK) {
    time = Read_Value(parser, OK);
  }
  if (OK) {
    Read_Own_Finder(parser);
  }
}

Interpolate_Camera_To_Position_Blueprint::~Interpolate_Camera_To_Position_Blueprint() = default;

bool Interpolate_Camera_To_Position_Blueprint::Write_Fields(Server_Side_Object &context,
                                                            Network_Packet &packet) const {
  if (!Write_Place(*position, context, packet)) {
    return false;
  }
  // The time follows the five floats of the place, making it the sixth.
  packet.Write_Float(time->Evaluate_Server(context));
  return true;
}

Interpolate_Camera_To_Stored_Position_Blueprint::Interpolate_Camera_To_Stored_Position_Blueprint(
    Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(MESSAGE_INTERPOLATE_TO_STORED), time(Read_Value(parser, OK)) {
  if (OK) {
    Read_Own_Finder(parser);
  }
}

Interpolate_Camera_To_Stored_Position_Blueprint::~Interpolate_Camera_To_Stored_Position_Blueprint() = default;

bool Interpolate_Camera_To_Stored_Position_Blueprint::Write_Fields(Server_Side_Object &context,
                                                                   Network_Packet &packet) const {
  packet.Write_Float(time->Evaluate_Server(context));
  return true;
}

Camera_Path_Ending_Blueprint::Camera_Path_Ending_Blueprint(Text_File_Parser &parser, const uint8_t messageType)
    : Player_Message_Action_Blueprint(messageType) {
  Read_Own_Finder(parser);
  // SKIP_ACTIONS is optional, so the keyword is only peeked at; any other word stays in the parser
  // for whoever reads next.
  if (OK && parser.Read_Keyword(PEEK) == GSK_SKIP_ACTIONS) {
    parser.Read_Keyword(CONSUME);
    runActions = false;
  }
}

bool Camera_Path_Ending_Blueprint::Write_Fields(Server_Side_Object &, Network_Packet &packet) const {
  const uint8_t flag = runActions ? 1 : 0;
  packet.Write_Bytes(&flag, 1);
  return true;
}

Play_Camera_Path_Blueprint::Play_Camera_Path_Blueprint(Text_File_Parser &parser)
    : Player_Message_Action_Blueprint(Camera_Path_Blueprint::MESSAGE_PLAY_PATH),
      path(Camera_Path_Blueprint::Registry.Find_From_Parser(parser)) {
  if (path == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Play_Camera_Path_Blueprint::Execute(Server_Side_Object *const context) {
  for (Server_Side_Object *const object : Find(context)) {
    void *part = nullptr;
    // The order of the two conditions matters: the path is sent only to an object that is a
    // player, and it is entered among the player's presented items only if Send_Path reports
    // success.
    if (object->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part) &&
        path->Send_Path(*object, START_VALUE, PLAY_MODE)) {
      static_cast<Server_Player *>(part)->Presented().Add(Presented_Items::CAMERA_PATH, path->Get_Id());
    }
  }
}
