#include "orders/Server_Collidable.h"

#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"

Server_Collidable::Server_Collidable(const int32_t networkId) : Server_Persistent(networkId), Server_Spatial(networkId) {}

bool Server_Collidable::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_COLLIDABLE_ID) {
    *part = this;
    return true;
  }
  return Server_Spatial::Query_Interface(interfaceId, part);
}

bool Server_Collidable::Read_Keyword(Text_File_Parser &parser) {
  return Read_Position(parser) || Server_Spatial::Read_Keyword(parser);
}

bool Server_Collidable::Read_Position(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_POSITION) {
    return false;
  }
  Vec3<float> read{};
  parser.Read_Vec3(read, CONSUME);
  Set_Position(read, true);
  Give_Stationary_Move(read, Time_Manager::Server_Clock().Current_Time());
  return true;
}

void Server_Collidable::Give_Stationary_Move(const Vec3<float> &point, const float startTime) {
  move.point = point;
  move.startTime = startTime;
  move.endTime = FOREVER;
}
