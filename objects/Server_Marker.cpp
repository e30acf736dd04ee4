/*
 * Joins a spatial part, which holds position and heading, with an order queue that also carries
 * items, and forwards every call to the part that answers for it. Codes, keywords and interface
 * ids are sorted by a switch or by trying the readers in turn. Start drops the marker onto the
 * landscape, Update then works its orders, and On_No_Back_References may hand it to the server for
 * destruction.
 */
#include "objects/Server_Marker.h"

#include "clientserver/Server.h"
#include "gameset/Marker_Blueprint.h"
#include "terrain/Landscape.h"

Server_Marker::Server_Marker(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Spatial(networkId),
      Server_Order_Processor(networkId, blueprint) {}

bool Server_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  switch (interfaceId) {
    case SERVER_MARKER_ID:
      *part = this;
      return true;
    // These ids must be caught here, since the default branch leads to the order queue and its
    // item part rather than to the spatial one.
    case SERVER_SPATIAL_ID:
    case SERVER_DIRECTIONAL_ID:
    case SERVER_POSITIONAL_ID:
      return Server_Spatial::Query_Interface(interfaceId, part);
    default:
      return Server_Order_Processor::Query_Interface(interfaceId, part);
  }
}

const Marker_Blueprint *Server_Marker::Marker() const { return dynamic_cast<const Marker_Blueprint *>(Blueprint()); }

void Server_Marker::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The cast also yields null for a null argument, so clearing the blueprint is refused too and
  // both parts keep what they had.
  if (dynamic_cast<Marker_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Store_Item_Blueprint(newBlueprint);
  Server_Manifestation::Set_Blueprint(newBlueprint);
}

void Server_Marker::Start() {
  Server_Order_Processor::Start();
  if (const Landscape *const ground = Landscape::Current()) {
    // Just the height changes: a marker at (10, 99, 20) over ground of height 3 ends at (10, 3,
    // 20). With no current landscape it keeps the height it was given.
    Set_Position({position.x, ground->Height_At(false, position.x, position.z), position.z}, true);
  }
}

void Server_Marker::Write_Creation_State(Network_Packet &packet) {
  Server_Spatial::Write_Creation_State(packet);
  Server_Order_Processor::Write_Creation_State(packet);
}

void Server_Marker::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  switch (updateCode) {
    case UPDATE_POSITION:
    case UPDATE_HEADING:
      Server_Spatial::Write_Update(packet, updateCode);
      return;
    case UPDATE_ITEMS:
      Server_Order_Processor::Write_Update(packet, updateCode);
      return;
    default:
      return;
  }
}

void Server_Marker::Update() { Update_Orders(); }

void Server_Marker::Resolve_References() { Server_Order_Processor::Resolve_References(); }

bool Server_Marker::Write_Block(Text_File_Writer &writer) {
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  return Server_Order_Processor::Write_Block(writer);
}

bool Server_Marker::Read_Keyword(Text_File_Parser &parser) {
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) ||
         Server_Order_Processor::Read_Keyword(parser);
}

bool Server_Marker::Face_Towards_Position(const Vec2<float> &point, Server_Movable_Instructor *) {
  // The y of a Vec2 holds the world's z. Equal points must leave here, because their difference
  // has no length and so gives no direction to normalise.
  if (point.x == position.x && point.y == position.z) {
    return false;
  }
  const Vec3<float> ahead = Vec3<float>{point.x - position.x, 0.0f, point.y - position.z}.Normalised();
  // The heading is the signed angle from (0, 0, -1). From (10, 20) towards (10, 15) the direction
  // is exactly that axis, so the angle is 0.
  Set_Heading(0.0f, Vec3<float>{0.0f, 0.0f, -1.0f}.Signed_Angle_To(ahead), true);
  return true;
}

bool Server_Marker::Copy_Facing_Of(const float angles[2]) {
  Set_Facing(angles, true);
  return true;
}

void Server_Marker::On_No_Back_References() {
  const Marker_Blueprint *const marker = Marker();
  Server *const server = Server::Instance();
  if (marker != nullptr && marker->Get_Remove_When_Not_Referenced() && server != nullptr && !removalRequested) {
    // Set before the call, so that a release made from inside Register_Destruction already finds
    // it.
    removalRequested = true;
    server->Register_Destruction(this);
  }
}
