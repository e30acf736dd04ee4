/*
 * Handles the wall a player is laying out on the client: it judges the pending segments, previews
 * them in a colour that tells whether they can be placed, and queues the build request.
 * Re_Evaluate checks each segment, looks for a joining piece where placement is refused, and only
 * then shows the preview, so that the preview is made from the piece finally chosen.
 * Send_Build_Request draws on the same pending list and adds the selected objects able to build.
 */
#include "objects/Client_Wall.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Building.h"
#include "objects/Client_Order_Processor.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Directional.h"
#include "v/Structures/Scene_manager.h"

namespace {

template <typename Part>
Part *Client_Part_Of(Client_Side_Object &object, const int32_t interfaceId) {
  void *part = nullptr;
  // The cast from void does no pointer adjustment, so interfaceId must be the one under which the
  // object stores a pointer of exactly type Part.
  return object.Query_Interface(interfaceId, &part) ? static_cast<Part *>(part) : nullptr;
}

Manifestor_Blueprint *Blueprint_Of(Client_Side_Object &object) {
  auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  // Null both for an object that is no manifestation and for one without a blueprint.
  return manifestation != nullptr ? manifestation->Blueprint() : nullptr;
}

// The pieces a client wall joins: every wall, gatehouse and tower piece,
// cross pieces included; affiliated buildings are not wall.
bool Joins_Wall(const Building_Blueprint &piece) {
  switch (piece.Get_Building_Type()) {
    case Building_Blueprint::WALL:
    case Building_Blueprint::WALL_CORNER_IN:
    case Building_Blueprint::WALL_CORNER_OUT:
    case Building_Blueprint::WALL_CROSSROADS:
    case Building_Blueprint::GATEHOUSE:
    case Building_Blueprint::TOWER:
    case Building_Blueprint::TOWER_CORNER_IN:
    case Building_Blueprint::TOWER_CORNER_OUT:
      return true;
    default:
      return false;
  }
}

// The comparison is exact: only 0 and Wall::PI count as running along x, and any other value, even
// 2 * PI, is taken as running along z.
bool Runs_Along_X(const float heading) { return heading == 0.0f || heading == Wall::PI; }

}  // namespace

Client_Wall::Client_Wall(Client_Side_Object *const player) : player(player) {}

Client_Wall::~Client_Wall() { Reset(); }

bool Client_Wall::Can_Place(float, const Tile_Coordinate cell, Building_Blueprint *) {
  // Only a cell already pending is turned down here; whether the ground allows the piece is left
  // to Check_Placement, which colours the preview.
  return Find_Pending(cell) == nullptr;
}

void Client_Wall::Re_Evaluate() {
  // Counted afresh on each call, so the total covers just the segments pending now.
  placeableCount = 0;
  for (Segment &segment : Pending_Segments()) {
    const bool placeable = Check_Placement(segment);
    Choice choice;
    if (placeable) {
      // When no joining piece is found either, the segment keeps the piece and angles it had and
      // is previewed as refused.
      ++placeableCount;
    } else if (Choose_Piece_At(segment.cell, choice)) {
      // A cell on the player's own wall shows the piece that would join it.
      segment.piece = choice.piece;
      segment.pitch = choice.pitch;
      segment.heading = choice.heading;
    }
    Show_Preview(segment, placeable);
  }
  Report_Blocked_Cells();
}

// Fills one slot per neighbouring tile with the player's own wall piece found there, then lets
// Choose_Piece decide from the filled slots and their count.
bool Client_Wall::Choose_Piece_At(const Tile_Coordinate cell, Choice &choice) const {
  Client_Landscape *const tiles = Client_Landscape::Current();
  Neighbourhood around;
  int32_t count = 0;
  for (size_t slot = 0; slot < NEIGHBOUR_OFFSETS.size(); ++slot) {
    const int32_t x = int32_t{cell.x} + NEIGHBOUR_OFFSETS[slot].x;
    const int32_t z = int32_t{cell.z} + NEIGHBOUR_OFFSETS[slot].z;
    const Landscape_Tile *const tile = tiles != nullptr ? tiles->Get_Tile(x, z) : nullptr;
    // A missing tile leaves its slot empty. Without a grid or a player all slots stay empty and
    // Choose_Piece is called with a count of 0.
    if (tile == nullptr || player == nullptr) {
      continue;
    }
    for (Network_Aware_Object *const occupant : tile->Occupants()) {
      auto *const object = dynamic_cast<Client_Side_Object *>(occupant);
      // Other controllers' objects and those that are not buildings are passed over, and the
      // search goes on among the tile's remaining occupants.
      if (object == nullptr || object->Controller() != player ||
          Client_Part_Of<Client_Building>(*object, Client_Building::CLIENT_BUILDING_ID) == nullptr) {
        continue;
      }
      const auto *const piece = dynamic_cast<const Building_Blueprint *>(Blueprint_Of(*object));
      if (piece == nullptr || !Joins_Wall(*piece)) {
        continue;
      }
      const auto *const facing = dynamic_cast<const Directional *>(object);
      around.slots[slot] = {piece, facing != nullptr ? facing->pitch : 0.0f, facing != nullptr ? facing->heading : 0.0f};
      ++count;
      // The first fitting occupant settles the slot, so a tile is counted once and count never
      // exceeds the number of slots.
      break;
    }
  }
  return Choose_Piece(around, count, choice);
}

bool Client_Wall::Ready_To_Send(const float wood) const {
  const Building_Blueprint *const piece = Piece(STRAIGHT);
  // A single cell is not enough: the run needs at least two pending cells, a preview and a
  // straight piece to price it by.
  if (Pending().size() < 2 || !Has_Preview() || piece == nullptr) {
    return false;
  }
  // The wood is held against the amount for one straight piece, whatever the length of the run: if
  // that is 10, then 10 passes and 9.5 does not.
  return wood >= piece->Get_Starting_Amount(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WOOD_COST));
}

void Client_Wall::Write_Build_Request(Network_Packet &packet, const Tile_Coordinate first, const Tile_Coordinate last,
                                      const bool facing, const int32_t style, const std::vector<int32_t> &builders) {
  // The request is type, first cell, last cell, facing, style, builder count and builder ids, in
  // that order. That makes 18 bytes and 4 more for each builder, so 30 bytes with three builders.
  const uint8_t type = MESSAGE_BUILD_WALL;
  const uint8_t facingByte = facing ? 1 : 0;
  packet.Write_Bytes(&type, 1);
  for (const Tile_Coordinate cell : {first, last}) {
    const uint16_t x = static_cast<uint16_t>(cell.x);
    const uint16_t z = static_cast<uint16_t>(cell.z);
    // Low byte first whatever the host's byte order: 300 goes out as 2C 01. The unsigned cast
    // keeps the bit pattern of a negative value, so -1 becomes FF FF.
    const uint8_t bytes[4] = {static_cast<uint8_t>(x & 0xFF), static_cast<uint8_t>(x >> 8),
                              static_cast<uint8_t>(z & 0xFF), static_cast<uint8_t>(z >> 8)};
    packet.Write_Bytes(bytes, 4);
  }
  packet.Write_Bytes(&facingByte, 1);
  packet.Write_Int32(style);
  packet.Write_Int32(static_cast<int32_t>(builders.size()));
  for (const int32_t id : builders) {
    packet.Write_Int32(id);
  }
}

bool Client_Wall::Send_Build_Request(const Tile_Coordinate firstCell, const bool facing) {
  Client *const client = Client::Instance();
  if (client == nullptr || player == nullptr || Pending().empty()) {
    return false;
  }
  std::vector<int32_t> builders;
  const std::vector<Client_Side_Object *> &selected = client->Current_Selection().Members();
  // With nothing selected the request still goes out, with a builder count of 0; the build command
  // is needed only when there are members to test.
  if (!selected.empty()) {
    const Command_Blueprint *const build = Well_Known_Blueprints::Build_Command;
    if (build == nullptr) {
      return false;
    }
    for (Client_Side_Object *const member : selected) {
      auto *const processor =
          Client_Part_Of<Client_Order_Processor>(*member, Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID);
      const auto *const blueprint = dynamic_cast<const Order_Processor_Blueprint *>(Blueprint_Of(*member));
      // A member that fails one of these tests is left out without stopping the request for the
      // others.
      if (processor != nullptr && blueprint != nullptr && blueprint->Offers_Command(build) &&
          processor->Assess_Order(build->Get_Order(), 0, nullptr)) {
        builders.push_back(member->Network_Id());
      }
    }
  }
  const Network_Packet_Pool::Lease lease = Network_Packet_Pool::Of_This_Thread().Take();
  // The run ends at the last pending cell; back() relies on the test for an empty list above.
  Write_Build_Request(*lease, firstCell, Pending().back().cell, facing, Selected_Style(), builders);
  client->Queue_Message(player->Network_Id(), *lease);
  return true;
}

bool Client_Wall::Check_Placement(const Segment &segment) {
  // The null test must come first: a segment without a piece counts as refused.
  return segment.piece != nullptr && segment.piece->Client_Position_Allowed(segment.position, segment.heading, 0);
}

void Client_Wall::Show_Preview(Segment &segment, const bool placeable) const {
  // A segment that already has a preview keeps it, tint included, so repeated calls add no second
  // one to the scene.
  if (segment.preview != nullptr || segment.piece == nullptr) {
    return;
  }
  segment.preview = segment.piece->Make_Stampdown_Preview();
  if (segment.preview == nullptr) {
    return;
  }
  Renderable &preview = *segment.preview;
  preview.Set_Flag(Renderable::PICK_TARGET, false);
  Vec3<float> at = segment.position;
  Scene_manager *const scene = Client_Landscape::Scene();
  // The preview stands at the scene's ground height under it. Without a scene it keeps the
  // segment's own height and is added to none.
  if (scene != nullptr) {
    at.y = scene->Height_At(at.x, at.z);
  }
  preview.set_position(at, 0);
  if (scene != nullptr) {
    scene->Add_Renderable(preview);
  }
  // The order matters: pitch first, then heading.
  const float angles[2] = {segment.pitch, segment.heading};
  preview.set_direction(angles);
  // The piece leans with the ground along the way it runs.
  if (Runs_Along_X(segment.heading)) {
    preview.Set_Terrain_Tilt_X(true);
  } else {
    preview.Set_Terrain_Tilt_Z(true);
  }
  preview.tint = Colour(placeable ? PLACEABLE_COLOUR : REFUSED_COLOUR);
  preview.Set_Flag(Renderable::OWN_TINT, true);
}
