/*
 * Gives a persistent server object a position that is saved, loaded and sent to its replica. The
 * setters all end in Set_Position with a vector, which queues an update code if asked and then
 * stores the value. The queue carries only the code; Write_Update supplies the coordinates when it
 * is called.
 */
#include "clientserver/Server_Positional.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"

#include <cmath>

namespace {

const Keyword_Table &Position_Keywords() {
  static const Keyword_Table table = {{Server_Positional::KEYWORD_POSITION, "POSITION"}};
  return table;
}

}  // namespace

// Server_Persistent is a virtual base, so this initializer counts only when Server_Positional is
// itself the most derived class.
Server_Positional::Server_Positional(const int32_t networkId) : Server_Persistent(networkId) {}

bool Server_Positional::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_POSITIONAL_ID) {
    *part = this;
    return true;
  }
  return Server_Persistent::Query_Interface(interfaceId, part);
}

void Server_Positional::Set_Position(const float x, const float y, const float z, const bool notify) {
  Set_Position(Vec3<float>{x, y, z}, notify);
}

void Server_Positional::Set_Position(const Vec3<float> &newPosition, const bool notify) {
  if (notify) {
    Queue_Update(UPDATE_POSITION);
  }
  // The qualified call is essential: a plain set_position would reach the override below, which
  // calls Set_Position again without end.
  Positional::set_position(newPosition, notify ? 1 : 0);
}

void Server_Positional::set_position(const Vec3<float> &newPosition, const int32_t notify) {
  Set_Position(newPosition, notify != 0);
}

void Server_Positional::Queue_Update(const uint8_t updateCode) const {
  if (Server *const server = Server::Instance()) {
    server->Queue_State_Update(Network_Id(), STATE_UPDATE_QUEUE, updateCode);
  }
}

// Creation and update share this writer, so the replica meets the same twelve bytes in both cases.
void Server_Positional::Write_Position(Network_Packet &packet) const {
  packet.Write_Bytes(&position.x, 4);
  packet.Write_Bytes(&position.y, 4);
  packet.Write_Bytes(&position.z, 4);
}

void Server_Positional::Write_Creation_State(Network_Packet &packet) { Write_Position(packet); }

// Other codes write nothing here.
void Server_Positional::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_POSITION) {
    Write_Position(packet);
  }
}

void Server_Positional::Write_Position_Line(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(KEYWORD_POSITION, NO_LINE_END);
  writer.Write_Vec3(position, LINE_END);
}

bool Server_Positional::Write_Block(Text_File_Writer &writer) {
  if (!Server_Persistent::Write_Block(writer)) {
    return false;
  }
  Write_Position_Line(writer);
  return true;
}

bool Server_Positional::Read_Position_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_POSITION) {
    return false;
  }
  Vec3<float> read{};
  parser.Read_Vec3(read, CONSUME);
  // A place that is no number lies on no tile of the map.
  if (!std::isfinite(read.x) || !std::isfinite(read.y) || !std::isfinite(read.z)) {
    Refuse_Line(parser, "the coordinates of a position must be finite numbers");
    // Returns true although the line was refused, because the keyword was claimed; the load error
    // does the stopping. The object keeps its former position.
    return true;
  }
  Set_Position(read, true);
  return true;
}

bool Server_Positional::Read_Keyword(Text_File_Parser &parser) {
  // The base sees the line only if it was not a POSITION line.
  return Read_Position_Keyword(parser) || Server_Persistent::Read_Keyword(parser);
}

void Server_Positional::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Position_Keywords());
}
