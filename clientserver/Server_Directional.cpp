/*
 * Keeps a server object's pitch and heading, saves them as a line of text and sends them to
 * clients as a two-byte code. Set_Facing and the level reader both go through Set_Heading, which
 * stores the angles and can queue an update. Creation packets and heading updates share
 * Write_Heading, so both carry the same encoding.
 */
#include "clientserver/Server_Directional.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "clientserver/Server_Positional.h"

#include <cmath>

namespace {

const Keyword_Table &Orientation_Keywords() {
  static const Keyword_Table table = {{Server_Directional::KEYWORD_ORIENTATION, "ORIENTATION"}};
  return table;
}

}  // namespace

// Server_Persistent is a virtual base: a class derived from this one constructs it itself, and the
// id passed here is then ignored.
Server_Directional::Server_Directional(const int32_t networkId) : Server_Persistent(networkId) {}

bool Server_Directional::Query_Interface(const int32_t interfaceId, void **const part) {
  // The pointer leaves as void, so the caller must cast it back to exactly Server_Directional.
  if (interfaceId == SERVER_DIRECTIONAL_ID) {
    *part = this;
    return true;
  }
  return Server_Persistent::Query_Interface(interfaceId, part);
}

void Server_Directional::Set_Facing(const float angles[2], const bool notify) {
  Set_Heading(angles[0], angles[1], notify);
}

void Server_Directional::Set_Heading(const float newPitch, const float facing, const bool notify) {
  if (notify) {
    // The request names only the object and the code, no angles: Write_Heading packs those held
    // when it runs. Without a server the angles are still set.
    if (Server *const server = Server::Instance()) {
      server->Queue_State_Update(Network_Id(), Server_Positional::STATE_UPDATE_QUEUE, UPDATE_HEADING);
    }
  }
  const float angles[2] = {newPitch, facing};
  Directional::set_direction(angles);
}

void Server_Directional::Write_Heading(Network_Packet &packet) const {
  const uint16_t code = Pack_Angles();
  packet.Write_Bytes(&code, 2);
}

void Server_Directional::Write_Creation_State(Network_Packet &packet) { Write_Heading(packet); }

void Server_Directional::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_HEADING) {
    Write_Heading(packet);
  }
}

void Server_Directional::Write_Orientation_Line(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(KEYWORD_ORIENTATION, NO_LINE_END);
  writer.Write_Float(pitch, NO_LINE_END);
  writer.Write_Float(heading, NO_LINE_END);
  writer.Write_Float(0.0f, LINE_END);
}

bool Server_Directional::Write_Block(Text_File_Writer &writer) {
  // If the base fails, no orientation line is written.
  if (!Server_Persistent::Write_Block(writer)) {
    return false;
  }
  Write_Orientation_Line(writer);
  return true;
}

// The third value of the line is always 0 and is left unread.
bool Server_Directional::Read_Orientation_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_ORIENTATION) {
    return false;
  }
  float angles[2] = {0.0f, 0.0f};
  parser.Read_Float(angles[0], CONSUME);
  parser.Read_Float(angles[1], CONSUME);
  // An angle that is no number has no heading to send to the clients.
  if (!std::isfinite(angles[0]) || !std::isfinite(angles[1])) {
    // A refused line still counts as handled, so Read_Keyword does not offer it to
    // Server_Persistent, and the object keeps the facing it had.
    Refuse_Line(parser, "the angles of an orientation must be finite numbers");
    return true;
  }
  Set_Facing(angles, true);
  return true;
}

bool Server_Directional::Read_Keyword(Text_File_Parser &parser) {
  return Read_Orientation_Keyword(parser) || Server_Persistent::Read_Keyword(parser);
}

void Server_Directional::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Orientation_Keywords());
}
