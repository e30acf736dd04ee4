/*
 * Keeps a building site that can join a settlement and raise a foundation for the building its
 * blueprint names. Raising goes through one installed function shared by the markers, and the id
 * of the result is remembered so that later calls find the same foundation. Saving, loading and
 * network updates are split between the spatial side, for position and heading, and the item side.
 */
#include "objects/Server_Building_Marker.h"

#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Marker_Blueprint.h"
#include "objects/Settlement_Join.h"
#include "clientserver/Server.h"

Server_Building_Marker::Server_Building_Marker(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, blueprint),
      Server_Spatial(networkId),
      Server_Item_Bearer(networkId, blueprint) {}

bool Server_Building_Marker::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_BUILDING_MARKER_ID) {
    *part = this;
    return true;
  }
  // The spatial side is asked first, and the item side only if it declines.
  return Server_Spatial::Query_Interface(interfaceId, part) || Server_Item_Bearer::Query_Interface(interfaceId, part);
}

// Null when the blueprint is not a marker's; Join then treats the site as INDEPENDANT.
const Building_Blueprint *Server_Building_Marker::Building() const {
  const auto *const site = dynamic_cast<const Building_Marker_Blueprint *>(Blueprint());
  return site != nullptr ? site->Get_Building() : nullptr;
}

namespace {
// The players' layer knows how a player puts a building down.
Server_Building_Marker::Raiser installedRaiser = nullptr;
}  // namespace

// A later call replaces the earlier raiser, and null takes it away, after which a site with
// nothing raised yet gives null.
void Server_Building_Marker::Install_Raiser(const Raiser raiser) { installedRaiser = raiser; }

bool Server_Building_Marker::Has_Raiser() { return installedRaiser != nullptr; }

Server_Side_Object *Server_Building_Marker::Raise_Foundation() {
  Server *const server = Server::Instance();
  // Once something was raised, a foundation that is gone or terminated gives null instead of a
  // second one. Keeping the id, not a pointer, means a deleted foundation is simply not found.
  if (raisedFoundationId >= 0 && server != nullptr) {
    Server_Side_Object *const raised = server->Find_Object(raisedFoundationId);
    return raised != nullptr && !raised->Is_Terminated() ? raised : nullptr;
  }
  Server_Side_Object *const raised = installedRaiser != nullptr ? installedRaiser(*this) : nullptr;
  // A failed attempt leaves the id unset, so the next call tries again.
  if (raised != nullptr) {
    raisedFoundationId = raised->Network_Id();
  }
  return raised;
}

bool Server_Building_Marker::Join(Server_Side_Object *const holder) {
  if (holder == nullptr) {
    return false;
  }
  const Building_Blueprint *const building = Building();
  const int32_t kind = building != nullptr ? building->Get_Building_Type() : Building_Blueprint::INDEPENDANT;
  // Stays in force for civic, wall and tower buildings, which set no rule of their own below.
  Settlement_Join::Rule rule = Settlement_Join::NEAREST_CITY;
  bool found = false;
  switch (kind) {
    case Building_Blueprint::INDEPENDANT:
    case Building_Blueprint::CIVIC_CENTER:
      rule = Settlement_Join::MANAGER;
      break;
    case Building_Blueprint::RURAL:
      rule = Settlement_Join::NEAREST_TOWN;
      break;
    case Building_Blueprint::RURAL_CENTER:
      rule = Settlement_Join::MANAGER;
      // Asks the join to found a settlement, as a rural centre begins its own town.
      found = true;
      break;
    case Building_Blueprint::AFFILIATED:
      rule = Settlement_Join::NEAREST_SETTLEMENT;
      break;
    default:
      if (kind < 0 || kind > Building_Blueprint::TOWER_CORNER_OUT) {
        return false;
      }
      break;
  }
  return Settlement_Join::Join(*holder, rule, found, *this, position, pitch, heading);
}

void Server_Building_Marker::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  // Other kinds of blueprint are ignored without a sign. The item side stores the blueprint
  // separately, so both calls are needed to keep the two in step.
  if (dynamic_cast<Building_Marker_Blueprint *>(newBlueprint) != nullptr) {
    Store_Item_Blueprint(newBlueprint);
    Server_Manifestation::Set_Blueprint(newBlueprint);
  }
}

void Server_Building_Marker::Write_Creation_State(Network_Packet &packet) {
  // The reader has to take the two parts in this same order.
  Server_Spatial::Write_Creation_State(packet);
  Server_Item_Bearer::Write_Creation_State(packet);
}

void Server_Building_Marker::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  switch (updateCode) {
    case UPDATE_POSITION:
    case UPDATE_HEADING:
      Server_Spatial::Write_Update(packet, updateCode);
      return;
    case UPDATE_ITEMS:
      Server_Item_Bearer::Write_Update(packet, updateCode);
      return;
    default:
      return;
  }
}

bool Server_Building_Marker::Write_Block(Text_File_Writer &writer) {
  Write_Position_Line(writer);
  Write_Orientation_Line(writer);
  return Server_Item_Bearer::Write_Block(writer);
}

bool Server_Building_Marker::Read_Keyword(Text_File_Parser &parser) {
  // Stops at the first reader that takes the keyword; false means that none of them knew it.
  return Read_Position_Keyword(parser) || Read_Orientation_Keyword(parser) || Server_Item_Bearer::Read_Keyword(parser);
}
