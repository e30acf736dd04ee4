/*
 * Joins the persistent, positional and directional parts of a server object, writing its state
 * through them with position before heading. A position change goes to the positional base first
 * and then moves the object's lookup entry, if it has one. The constructor lends the position's
 * address to the spatial interface, and the destructor withdraws it before leaving the lookup.
 */
#include "clientserver/Server_Spatial.h"

#include "core/Text_File_Parser.h"

#include <cmath>

Server_Spatial::Server_Spatial(const int32_t networkId)
    : Server_Persistent(networkId), Server_Positional(networkId), Server_Directional(networkId) {
  Set_Spatial_Position(&position);
}

Server_Spatial::~Server_Spatial() {
  // The bases that outlive this part answer no spatial interface either.
  Set_Spatial_Position(nullptr);
  CQuickObjectLookup::Instance().Remove(*this);
}

bool Server_Spatial::Query_Interface(const int32_t interfaceId, void **const part) {
  switch (interfaceId) {
    case SERVER_SPATIAL_ID:
      *part = this;
      return true;
    // With several bases a part can sit at its own address, so the cast must come before the
    // pointer becomes void.
    case SERVER_DIRECTIONAL_ID:
      *part = static_cast<Server_Directional *>(this);
      return true;
    case SERVER_POSITIONAL_ID:
      *part = static_cast<Server_Positional *>(this);
      return true;
    default:
      return Server_Persistent::Query_Interface(interfaceId, part);
  }
}

void Server_Spatial::Set_Position(const Vec3<float> &newPosition, const bool notify) {
  Server_Positional::Set_Position(newPosition, notify);
  if (lookupEntry != nullptr) {
    CQuickObjectLookup::Instance().Rebucket(*lookupEntry);
  }
}

void Server_Spatial::Write_Creation_State(Network_Packet &packet) {
  Write_Position(packet);
  Write_Heading(packet);
}

void Server_Spatial::Write_Full_Update(Network_Packet &packet, const uint8_t updateCode) {
  (void)updateCode;
  Write_Position(packet);
  Write_Heading(packet);
}

void Server_Spatial::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  Server_Positional::Write_Update(packet, updateCode);
  Server_Directional::Write_Update(packet, updateCode);
}

bool Server_Spatial::Write_Block(Text_File_Writer &writer) {
  if (!Server_Persistent::Write_Block(writer)) {
    return false;
  }
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  return true;
}

bool Server_Spatial::Read_Keyword(Text_File_Parser &parser) {
  // The first reader to accept the keyword ends the chain; the persistent base is asked last.
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) || Server_Persistent::Read_Keyword(parser);
}

void Server_Spatial::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Positional::Add_Keyword_Table(manipulator);
  Server_Directional::Add_Keyword_Table(manipulator);
}

bool Server_Spatial::Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *) {
  const float dx = point.x - position.x;
  const float dz = point.y - position.z;
  // On the same spot there is no direction to derive, so the heading stays as it is.
  if (dx == 0.0f && dz == 0.0f) {
    return true;
  }
  // Facing is the direction of travel turned a quarter: 0 looks toward -z.
  constexpr float QUARTER_TURN = 1.57079632679f;
  // For dx 0 and dz -1, atan2 gives -1.57 and the sum is 0; for dx 1 and dz 0 it is 1.57.
  Set_Heading(pitch, std::atan2(dz, dx) + QUARTER_TURN, true);
  return true;
}
