/*
 * Combines a physical body with an order processor in one object and decides, call by call, which
 * half answers. Interface ids and update codes listed as the body's go to the body; the remaining
 * ones, apart from the unit's own id, go to the order half. Updating, creation data, saved lines
 * and keywords involve both, in a set order. The unit is also registered with the current server
 * landscape, if there is one, from construction to destruction.
 */
#include "objects/Server_Unit.h"

#include "terrain/Server_Landscape.h"

namespace {

// Lists the ids that the physical half answers. An id missing here goes to the order half, even if
// the body could answer it.
bool Is_Body_Id(const int32_t interfaceId) {
  switch (interfaceId) {
    case Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID:
    case Server_Collidable::SERVER_COLLIDABLE_ID:
    case Server_Spatial::SERVER_SPATIAL_ID:
    case Server_Positional::SERVER_POSITIONAL_ID:
    case Server_Directional::SERVER_DIRECTIONAL_ID:
      return true;
    default:
      return false;
  }
}

// Must name each update code the body is to write; any other is sent to the order half's writer.
bool Is_Body_Update(const uint8_t updateCode) {
  return updateCode == Server_Physical_Object::UPDATE_ANIMATION || updateCode == Server_Positional::UPDATE_POSITION ||
         updateCode == Server_Directional::UPDATE_HEADING;
}

}  // namespace

Server_Unit::Server_Unit(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Physical_Object(networkId, blueprint),
      Server_Order_Processor(networkId, blueprint) {
  if (Server_Landscape *const landscape = Server_Landscape::Current()) {
    landscape->Register_Unit(this);
  }
}

Server_Unit::~Server_Unit() {
  if (Server_Landscape *const landscape = Server_Landscape::Current()) {
    landscape->Unregister_Unit(this);
  }
}

bool Server_Unit::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_UNIT_ID) {
    *part = this;
    return true;
  }
  if (Is_Body_Id(interfaceId)) {
    return Server_Physical_Object::Query_Interface(interfaceId, part);
  }
  return Server_Order_Processor::Query_Interface(interfaceId, part);
}

void Server_Unit::Update() {
  Server_Order_Processor::Update();
  Server_Physical_Object::Update();
}

void Server_Unit::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // The item half stores the blueprint before the body takes it, so both halves work from the same
  // one.
  Store_Item_Blueprint(newBlueprint);
  Server_Physical_Object::Set_Blueprint(newBlueprint);
}

void Server_Unit::Resolve_References() {
  Server_Order_Processor::Resolve_References();
  Restore_Sight();
}

bool Server_Unit::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  return Server_Physical_Object::Release_Safe_Reference(target, reason);
}

void Server_Unit::Write_Creation_State(Network_Packet &packet) {
  Server_Physical_Object::Write_Creation_State(packet);
  Server_Order_Processor::Write_Creation_State(packet);
}

void Server_Unit::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (Is_Body_Update(updateCode)) {
    Server_Physical_Object::Write_Update(packet, updateCode);
    return;
  }
  Server_Order_Processor::Write_Update(packet, updateCode);
}

bool Server_Unit::Write_Block(Text_File_Writer &writer) {
  Write_Physical_Lines(writer);
  return Server_Order_Processor::Write_Block(writer);
}

// The end of the block goes to both halves.
bool Server_Unit::Read_Keyword(Text_File_Parser &parser) {
  // The short circuit decides who sees a keyword: the order half is asked only when the body's
  // reader returns false.
  return Read_Physical_Keyword(parser) || Server_Order_Processor::Read_Keyword(parser);
}

void Server_Unit::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Physical_Object::Add_Keyword_Tables(manipulator);
  Server_Order_Processor::Add_Keyword_Table(manipulator);
}
