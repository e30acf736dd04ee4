/*
 * Carries the building or character chosen by a command from preview to a build request sent over
 * the network. Begin_Placement starts a preview model, Update_Placement moves it to the ground
 * under the cursor, tests the spot and tints it, and Release_Placement sends what the last update
 * accepted. A dragged wall run takes over while it covers more than one section, and is laid out
 * in the player's Client_Wall. These steps share placementValid and placementSentBlueprint, so an
 * update has to run before a release, and Remove_Placement_Preview clears both at the end.
 */
#include "interface/Game.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "core/CStringTable.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Placement_Services.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "gameset/Game_Set.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Building.h"
#include "objects/Client_Wall.h"
#include "players/Client_Player.h"
#include "players/Player_Building_Placement.h"
#include "terrain/Cardinal_Angles.h"
#include "terrain/Landscape.h"
#include "v/Structures/Directional.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Positional.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <cmath>

namespace {

// Buildings stand on a grid of 5-unit tiles.
constexpr float TILE_SIZE = 5.0f;
constexpr float TILE_SCALE = 0.2f;
// The view's landscape pick when the cursor is over no ground.
const Vec3<float> NO_PICK = {1.0f, 1.0f, 1.0f};
// Styles from this row on have no towers or gatehouses to fit to a wall.
constexpr int32_t ADAPTABLE_STYLES = 8;
// The tint of a spot the test accepts, and of one it refuses; the alpha
// byte stays 0.
const Colour ACCEPTED_TINT(0x0000FF00u);
const Colour REFUSED_TINT(0x00FF0000u);
const char *const CANNOT_BUILD_HERE = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";
const char *const PLACEMENT_FULLY_BUILT_VERSION = "Fully Built Version";
// The player's own sound for a building it has placed.
constexpr int32_t PLACEMENT_SOUND_TAG = 0;

struct Cost_Pair {
  Well_Known_Item_Ids::Item cost;
  Well_Known_Item_Ids::Item stock;
};

constexpr Cost_Pair COST_PAIRS[] = {
    {Well_Known_Item_Ids::WK_GOLD_COST, Well_Known_Item_Ids::WK_GOLD},
    {Well_Known_Item_Ids::WK_FOOD_COST, Well_Known_Item_Ids::WK_FOOD},
    {Well_Known_Item_Ids::WK_WOOD_COST, Well_Known_Item_Ids::WK_WOOD},
};

using Type = Building_Blueprint::Building_Type;

// An exact test, because a cursorPoint of all zeros is the mark for no ground found yet, not a
// measured position.
bool Is_Zero(const Vec3<float> &point) { return point.x == 0.0f && point.y == 0.0f && point.z == 0.0f; }

// The cast cuts toward zero: 12.5 gives tile 2, and -2.5 gives tile 0 just as 2.5 does.
int32_t Tile_Of(const float coordinate) { return static_cast<int32_t>(coordinate * TILE_SCALE); }

// The tile squares of this frame's placement test; null when the placement
// tests installed are not the players'.
Placement_Decal_List *Placement_Decals() {
  auto *const placement = dynamic_cast<Player_Building_Placement *>(Building_Placement_Services::Get());
  return placement != nullptr ? &placement->Placement_Decals() : nullptr;
}

void Clear_Placement_Decals() {
  if (Placement_Decal_List *const decals = Placement_Decals()) {
    decals->Clear();
  }
}

// The game's client, which the window made, or the one of this process.
Client *Client_Of(Client *const own) { return own != nullptr ? own : Client::Instance(); }

Client_Player *Placement_Player_Of(Client *const own) {
  Client *const client = Client_Of(own);
  return client != nullptr ? dynamic_cast<Client_Player *>(client->Local_Player()) : nullptr;
}

Manifestor_Blueprint *Placement_Blueprint_Of(Client_Side_Object &object) {
  auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  return manifestation != nullptr ? manifestation->Blueprint() : nullptr;
}

// The player's own buildings standing on the tile, in the player's order.
std::vector<Client_Side_Object *> Own_Buildings_On_Tile(const Client_Player &player, const int32_t tileX,
                                                        const int32_t tileZ) {
  std::vector<Client_Side_Object *> found;
  for (Client_Side_Object *const member : player.Members()) {
    void *part = nullptr;
    const auto *const place = dynamic_cast<const Positional *>(member);
    if (place == nullptr || !member->Query_Interface(Client_Building::CLIENT_BUILDING_ID, &part)) {
      continue;
    }
    if (Tile_Of(place->position.x) == tileX && Tile_Of(place->position.z) == tileZ) {
      found.push_back(member);
    }
  }
  return found;
}

float Heading_Of(Client_Side_Object &object) {
  const auto *const direction = dynamic_cast<const Directional *>(&object);
  return direction != nullptr ? direction->heading : 0.0f;
}

}  // namespace

// Moves x and z to the middle of their tile and keeps y. An x of 12 is in tile 2, so it becomes 2
// * 5 + 2.5 = 12.5.
Vec3<float> Game::Snap_To_Tile_Centre(const Vec3<float> &point) {
  const float half = TILE_SIZE * 0.5f;
  return {static_cast<float>(Tile_Of(point.x)) * TILE_SIZE + half, point.y,
          static_cast<float>(Tile_Of(point.z)) * TILE_SIZE + half};
}

// A blueprint that randomises its stampdown gets pitch 0 and a random share of a quarter turn in
// place of the previewed angles, so the sent heading can differ from the one on screen. The
// generator advances in that case alone.
std::array<float, 2> Game::Sent_Heading(const Manifestor_Blueprint &blueprint, const std::array<float, 2> &preview,
                                        Lcg_Random &random) {
  if (!blueprint.Randomize_Stampdown_Orientation()) {
    return preview;
  }
  return {0.0f, random.Next_Float() * QUARTER_TURN};
}

// The order of these writes is the layout of the message, so the reading side has to take the
// fields in the same order. The builder count goes before the ids because the list has no other
// end mark.
void Game::Write_Placement(Network_Packet &packet, const Placement_Request &request) {
  const uint8_t type = MESSAGE_PLACE_BUILDING;
  const uint8_t unused = 0;
  const uint8_t keep = request.keepPlacing ? 1 : 0;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(request.blueprintId);
  packet.Write_Float(request.position.x);
  packet.Write_Float(request.position.y);
  packet.Write_Float(request.position.z);
  packet.Write_Float(request.heading[0]);
  packet.Write_Float(request.heading[1]);
  packet.Write_Int32(request.wallStep);
  packet.Write_Int32(request.wallStyle);
  packet.Write_Bytes(&unused, 1);
  packet.Write_Bytes(&keep, 1);
  packet.Write_Int32(static_cast<int32_t>(request.builders.size()));
  for (const int32_t id : request.builders) {
    packet.Write_Int32(id);
  }
}

void Game::Begin_Placement(const Command_Blueprint *const command) {
  const Order_Blueprint *const order = command != nullptr ? command->Get_Order() : nullptr;
  if (order == nullptr || order->Get_Class_Type() != ORDER_CLASS_BUILD) {
    return;
  }
  Manifestor_Blueprint *const object = command->Get_Stampdown_Object();
  if (dynamic_cast<Character_Blueprint *>(object) != nullptr || dynamic_cast<Building_Blueprint *>(object) != nullptr) {
    Start_Placement_Preview(object);
  }
}

// Asking again for the blueprint already previewed changes nothing, so its heading survives;
// another blueprint replaces the preview and starts again at heading 0. A null blueprint or a
// missing scene leaves the current preview alone.
void Game::Start_Placement_Preview(Manifestor_Blueprint *const blueprint) {
  if (blueprint == nullptr || scene == nullptr) {
    return;
  }
  if (placementPreview != nullptr) {
    if (placementBlueprint == blueprint) {
      return;
    }
    // Has to come before the assignments below, since it also nulls the placement pointers.
    Remove_Placement_Preview();
  }
  placementBuilding = dynamic_cast<Building_Blueprint *>(blueprint);
  // A foundation shows the building it becomes.
  Manifestor_Blueprint *shown = blueprint;
  if (placementBuilding != nullptr) {
    const int32_t tag = Game_Set::Type_Tags.Find(PLACEMENT_FULLY_BUILT_VERSION, false);
    if (Manifestor_Blueprint *const built = tag >= 0 ? placementBuilding->Find_Type_Tag_Blueprint(tag) : nullptr) {
      shown = built;
    }
  }
  if (Client_Player *const player = Placement_Player_Of(client)) {
    player->End_Placement_Preview();
  }
  End_Wall_Preview();
  // Index 1 holds the heading the player turned to and index 3 the heading taken from a wall on
  // the ground; Update_Placement picks one by placementAdapted.
  placementPose = {0.0f, 0.0f, 0.0f, 0.0f};
  placementBlueprint = blueprint;
  // placementBlueprint stays the player's choice, while Adapt_Wall_Piece may swap
  // placementSentBlueprint for the piece that fits the ground.
  placementSentBlueprint = blueprint;
  placementAdapted = false;
  placementPreview = std::make_unique<Renderable>();
  Show_Preview_Model(shown, placementPose[1]);
  placementPreview->Set_Flag(Renderable::PICK_TARGET, false);
  placementPreview->Set_Flag(Renderable::VISIBLE, false);
  placementPreview->Set_Flag(Renderable::DRAW_CHILDREN, false);
  scene->Add_Renderable(*placementPreview);
  // A non-null rule marks a piece that sits on the tile grid; without one, Update_Placement
  // neither snaps the point nor adds an origin offset.
  placementRule = placementBuilding != nullptr ? placementBuilding->Get_Footprint() : nullptr;
  if (placementRule != nullptr) {
    placementRule->Adjust_Wall_Extension(0);
  }
}

void Game::Show_Preview_Model(Manifestor_Blueprint *const blueprint, const float heading) {
  const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(blueprint);
  placementPreview->Set_Model(physical != nullptr ? physical->Get_Default_Animation() : nullptr,
                              client != nullptr ? client->Current_Time() : 0);
  const float angles[2] = {0.0f, heading};
  placementPreview->set_direction(angles);
}

bool Game::Placement_Ground_Point(Vec3<float> &point) const {
  if (view != nullptr) {
    point = view->Get_Landscape_Pick();
    // The pick is written to point even when it is NO_PICK, so callers have to go by the result
    // and not by the value.
    return point != NO_PICK;
  }
  // Without a view the ground point is the one the mouse last found.
  point = cursorPoint;
  return !Is_Zero(point);
}

void Game::Update_Placement() {
  // Refused until proven otherwise: the early returns below leave this false, and Send_Placement
  // then sends nothing.
  placementValid = false;
  if (placementPreview == nullptr || (view == nullptr && Is_Zero(cursorPoint))) {
    return;
  }
  Clear_Placement_Decals();
  // A run of more than one section is handled there in full, so the single piece below is skipped.
  // A false result, as when the drag is still on its first tile, goes on with the single piece.
  if (wallPreviewOn && Update_Wall_Run()) {
    return;
  }
  hoverText.clear();
  const Landscape *const landscape = Landscape::Current();
  Vec3<float> point;
  const bool picked = Placement_Ground_Point(point);
  if (!picked || landscape == nullptr || point.x < landscape->Play_Area().minX ||
      point.x >= landscape->Play_Area().maxX || point.z < landscape->Play_Area().minZ ||
      point.z >= landscape->Play_Area().maxZ) {
    if (placementBuilding != nullptr) {
      hoverText = Global_String_Table().LookupNarrow(CANNOT_BUILD_HERE);
    }
    placementPreview->Set_Flag(Renderable::VISIBLE, false);
    return;
  }
  cursorPoint = point;
  if (placementRule != nullptr) {
    cursorPoint = Snap_To_Tile_Centre(cursorPoint);
  }
  placementPreview->Set_Flag(Renderable::VISIBLE, true);
  // Comes before the heading is chosen and the spot tested, because it may change both the piece
  // and its heading for this tile.
  Adapt_Wall_Piece(Tile_Of(point.x), Tile_Of(point.z));

  const float heading = placementAdapted ? placementPose[3] : placementPose[1];
  Building_Placement_Services *const services = Building_Placement_Services::Get();
  // The test is made at cursorPoint; the origin offset is added afterwards, to the position of the
  // preview that Send_Placement reads.
  placementValid = placementSentBlueprint->Client_Position_Allowed(cursorPoint, heading, 0);
  if (!placementValid && services != nullptr) {
    hoverText = services->Client_Refusal();
  }
  placementPreview->tint = placementValid ? ACCEPTED_TINT : REFUSED_TINT;
  placementPreview->Set_Flag(Renderable::OWN_TINT, true);

  Vec3<float> at = cursorPoint;
  if (placementRule != nullptr) {
    placementRule->Add_Origin_Offset(at, heading);
  }
  const Landscape::Box &area = landscape->Play_Area();
  // Since the upper edge is outside the area, the clamp stops one unit short of it: with maxX at
  // 500, an x of 503 becomes 499, while 499.5 stays.
  at.x = at.x < area.minX ? area.minX : (at.x >= area.maxX ? area.maxX - 1.0f : at.x);
  at.z = at.z < area.minZ ? area.minZ : (at.z >= area.maxZ ? area.maxZ - 1.0f : at.z);
  at.y = scene->Height_At(at.x, at.z);
  placementPreview->set_position(at, 0);
  if (placementRule != nullptr && services != nullptr) {
    services->Set_Placement_Candidate(0, *placementBuilding, heading);
  }
}

// A gatehouse takes the style and facing of the own wall it is dropped on,
// a tower the tower of that wall's style; any other piece is shown and sent
// as the player's wall style has it.
void Game::Adapt_Wall_Piece(const int32_t tileX, const int32_t tileZ) {
  Client_Player *const player = Placement_Player_Of(client);
  if (placementBuilding == nullptr || placementPreview == nullptr) {
    return;
  }
  const int32_t style = player != nullptr ? static_cast<int32_t>(player->Get_Item(Well_Known_Item_Ids::Get(
                                                Well_Known_Item_Ids::WK_WALL_INDEX)))
                                          : 0;
  if (style >= ADAPTABLE_STYLES) {
    return;
  }
  Manifestor_Blueprint *candidate = placementSentBlueprint;
  float candidateHeading = placementPose[3];
  bool adapted = false;
  const int32_t type = placementBuilding->Get_Building_Type();
  const bool section = type == Type::WALL || type == Type::WALL_CORNER_IN || type == Type::WALL_CORNER_OUT ||
                       type == Type::WALL_CROSSROADS;
  if (section && player != nullptr) {
    // A wall piece dropped beside the player's wall takes the piece and
    // heading that join it, in the piece's own style.
    Client_Wall &wall = player->Wall_Layout();
    const int32_t pieceStyle = Wall::Find_Style_Of_Piece(placementBuilding);
    // Select_Style changes the layout that wall runs also use, so the style in force is put back
    // after the query, whether it found a piece or not.
    const int32_t kept = wall.Selected_Style();
    Wall::Choice choice;
    if (pieceStyle >= 0 && wall.Select_Style(pieceStyle) &&
        wall.Choose_Piece_At({static_cast<int16_t>(tileX), static_cast<int16_t>(tileZ)}, choice) &&
        choice.piece != nullptr) {
      candidate = choice.piece;
      candidateHeading = choice.heading;
      adapted = true;
    }
    wall.Select_Style(kept);
  }
  // The range test counts on the tower types standing side by side in Building_Type, from TOWER to
  // TOWER_CORNER_OUT.
  if ((type == Type::GATEHOUSE || (type >= Type::TOWER && type <= Type::TOWER_CORNER_OUT)) && player != nullptr) {
    for (Client_Side_Object *const object : Own_Buildings_On_Tile(*player, tileX, tileZ)) {
      const auto *const piece = dynamic_cast<const Building_Blueprint *>(Placement_Blueprint_Of(*object));
      const int32_t pieceType = piece != nullptr ? piece->Get_Building_Type() : -1;
      const int32_t pieceStyle = Wall::Find_Style_Of_Piece(piece);
      if (type == Type::GATEHOUSE) {
        if (pieceType != Type::WALL && pieceType != Type::WALL_CROSSROADS) {
          continue;
        }
      } else {
        Wall::Piece_Kind tower = Wall::TOWER;
        if (pieceType == Type::WALL_CORNER_IN) {
          tower = Wall::TOWER_CORNER_IN;
        } else if (pieceType == Type::WALL_CORNER_OUT) {
          tower = Wall::TOWER_CORNER_OUT;
        } else if (pieceType != Type::WALL && pieceType != Type::WALL_CROSSROADS) {
          continue;
        }
        candidate = Wall::Next_Row_Piece(pieceStyle, tower);
      }
      candidateHeading = Heading_Of(*object);
      // A style with no such tower gives null, which leaves adapted false and sends the code below
      // to the player's own piece.
      adapted = candidate != nullptr;
      break;
    }
  }
  // This runs on each update over valid ground, so an unchanged result returns here before the
  // model is set again.
  if (candidate == placementSentBlueprint && candidateHeading == placementPose[3] && adapted == placementAdapted) {
    return;
  }
  if (adapted) {
    placementSentBlueprint = candidate;
    placementPose[3] = candidateHeading;
    Show_Preview_Model(candidate, candidateHeading);
  } else {
    // Off the wall again, a piece that belongs to a style is replaced by what Next_Row_Piece gives
    // for the player's style and the same kind; without such a piece, placementBlueprint itself is
    // used.
    Wall::Piece_Kind kind = Wall::STRAIGHT;
    const int32_t ownStyle = Wall::Find_Style_Of_Piece(placementBuilding, &kind);
    Building_Blueprint *const next = ownStyle >= 0 ? Wall::Next_Row_Piece(style, kind) : nullptr;
    placementSentBlueprint = next != nullptr ? next : placementBlueprint;
    Show_Preview_Model(placementSentBlueprint, placementPose[1]);
  }
  placementAdapted = adapted;
}

void Game::Set_Placement_Heading(const float heading) {
  if (placementPreview == nullptr || Is_Zero(cursorPoint)) {
    return;
  }
  // Stored even while an adapted piece shows the wall's heading, so the player's turn takes effect
  // once the piece leaves the wall.
  placementPose[1] = heading;
  if (!placementAdapted) {
    const float angles[2] = {0.0f, heading};
    placementPreview->set_direction(angles);
  }
  Update_Placement();
}

void Game::Turn_Placement(const bool up) {
  if (placementPreview == nullptr || Is_Zero(cursorPoint)) {
    return;
  }
  if (wallPreviewOn) {
    wallOption = !wallOption;
    Update_Placement();
    return;
  }
  constexpr float HALF_PI = QUARTER_TURN;
  constexpr float PI = 3.1415927f;
  constexpr float THREE_HALF_PI = 4.712389f;
  const float heading = placementPose[1];
  // Going up from 0 the headings are half pi, pi, three half pi and 0 again; going down they run
  // the other way. A heading near none of the four is kept, yet the placement is still updated.
  float turned = heading;
  // Each way recognises the four headings in its own order.
  if (Angle_Near_Pi(heading)) {
    turned = up ? THREE_HALF_PI : HALF_PI;
  } else if (up ? Angle_Near_Three_Half_Pi(heading) : Angle_Near_Half_Pi(heading)) {
    turned = 0.0f;
  } else if (Angle_Near_Zero(heading)) {
    turned = up ? HALF_PI : THREE_HALF_PI;
  } else if (up ? Angle_Near_Half_Pi(heading) : Angle_Near_Three_Half_Pi(heading)) {
    turned = PI;
  }
  Set_Placement_Heading(turned);
}

// Prices the chosen building, not the piece it was adapted to; a non-building is priced by
// placementSentBlueprint. A blueprint that bears no items passes as free, and for the others a
// missing player fails the check.
bool Game::Can_Afford_Placement() const {
  const auto *const bearer = dynamic_cast<const Item_Bearer_Blueprint *>(
      placementBuilding != nullptr ? static_cast<Manifestor_Blueprint *>(placementBuilding) : placementSentBlueprint);
  if (bearer == nullptr) {
    return true;
  }
  const Client_Player *const player = Placement_Player_Of(client);
  if (player == nullptr) {
    return false;
  }
  for (const Cost_Pair &pair : COST_PAIRS) {
    const float cost = bearer->Get_Starting_Amount(Well_Known_Item_Ids::Get(pair.cost));
    // Stock equal to the cost is enough: 50 wood pays for a cost of 50, and 49 does not. A cost of
    // 0 skips the stock check.
    if (cost != 0.0f && player->Get_Item(Well_Known_Item_Ids::Get(pair.stock)) < cost) {
      return false;
    }
  }
  return true;
}

// Keeps the selected members whose blueprint offers the build command, by network id and in
// selection order. The list may be empty, and the request is then sent with a count of 0.
std::vector<int32_t> Game::Selected_Builders() const {
  std::vector<int32_t> builders;
  const Command_Blueprint *const build = Well_Known_Blueprints::Build_Command;
  Client *const current = Client_Of(client);
  if (current == nullptr || build == nullptr) {
    return builders;
  }
  for (Client_Side_Object *const member : current->Current_Selection().Members()) {
    const auto *const blueprint = dynamic_cast<const Order_Processor_Blueprint *>(Placement_Blueprint_Of(*member));
    if (blueprint != nullptr && blueprint->Offers_Command(build)) {
      builders.push_back(member->Network_Id());
    }
  }
  return builders;
}

void Game::Send_Placement() {
  // Relies on the last Update_Placement for placementValid. The spot is not tested again here, but
  // the cost is, since stock can change in between.
  if (!placementValid || placementPreview == nullptr || !Can_Afford_Placement()) {
    return;
  }
  Client_Player *const player = Placement_Player_Of(client);
  if (player != nullptr) {
    player->Play_Sound(PLACEMENT_SOUND_TAG, 0, Client_Manifestation::OWN_SOURCE);
  }
  Placement_Request request;
  request.blueprintId = placementBlueprint->Get_Id();
  // The shown piece of an adapted placement comes from a style table, so the request names its
  // counterpart from Previous_Row_Piece. If there is none, the id of the player's chosen blueprint
  // stands.
  if (placementAdapted) {
    Wall::Piece_Kind kind = Wall::STRAIGHT;
    const int32_t style =
        Wall::Find_Style_Of_Piece(dynamic_cast<const Building_Blueprint *>(placementSentBlueprint), &kind);
    if (const Building_Blueprint *const previous = style >= 0 ? Wall::Previous_Row_Piece(style, kind) : nullptr) {
      request.blueprintId = previous->Get_Id();
    }
  }
  // This is the clamped and offset position of the preview, not cursorPoint.
  request.position = placementPreview->position;
  request.heading = Sent_Heading(*placementSentBlueprint, {placementPreview->pitch, placementPreview->heading},
                                 placementRandom);
  if (placementRule != nullptr) {
    request.wallStep = Footprint_Placement_State::Get().wallExtension;
    request.wallStyle = player != nullptr ? static_cast<int32_t>(player->Get_Item(Well_Known_Item_Ids::Get(
                                                Well_Known_Item_Ids::WK_WALL_INDEX)))
                                          : 0;
  }
  request.keepPlacing = input != nullptr && input->Is_Key_Down(VK_PLACEMENT_SHIFT);
  request.builders = Selected_Builders();
  Client *const current = Client_Of(client);
  // The message is addressed to the local player, or to the first neutral player found for a
  // blueprint that defaults to neutral. When no neutral player turns up the own id stays, and a
  // negative id sends nothing.
  int32_t target = player != nullptr ? player->Network_Id() : -1;
  if (placementSentBlueprint->Get_Default_To_Neutral_Player() && current != nullptr) {
    for (Client_Side_Object *object = current->First_Object(); object != nullptr;
         object = current->Next_Object(object->Network_Id())) {
      const auto *const other = dynamic_cast<const Client_Player *>(object);
      if (other != nullptr && other->Is_Neutral()) {
        target = other->Network_Id();
        break;
      }
    }
  }
  if (current != nullptr && target >= 0) {
    const Network_Packet_Pool::Lease lease = Network_Packet_Pool::Of_This_Thread().Take();
    Write_Placement(*lease, request);
    current->Queue_Message(target, *lease);
  }
  // With shift held the preview stays for the next piece. Otherwise it ends here, after the
  // request is sent, because ending it clears the blueprints used above.
  if (!request.keepPlacing) {
    End_Placement_Preview();
    Clear_Focus_Object();
  }
  pendingCommand = nullptr;
  hoverText.clear();
}

void Game::Release_Placement_After_Next_Pick() {
  if (view == nullptr) {
    // Without a view the ground point is the one the mouse last found.
    Release_Placement();
    return;
  }
  // Stores how many picks the view has made so far, so that a later count can show that a new pick
  // has come in; nothing is sent here.
  placementReleaseAfter = view->Landscape_Pick_Count();
}

void Game::Release_Placement() {
  if (placementPreview == nullptr) {
    return;
  }
  // A run of several sections takes the release for itself. A run of one tile returns false, and
  // the piece goes out through Send_Placement like a single building.
  if (Release_Wall_Run()) {
    if (input == nullptr || !input->Is_Key_Down(VK_PLACEMENT_SHIFT)) {
      End_Placement_Preview();
      Clear_Focus_Object();
    }
    return;
  }
  Send_Placement();
  if (hoveredCommand != nullptr) {
    Issue_Command(hoveredCommand);
  }
}

bool Game::Begin_Wall_Run() {
  Client_Player *const player = Placement_Player_Of(client);
  const auto *const building = dynamic_cast<const Building_Blueprint *>(placementBlueprint);
  if (placementPreview == nullptr || wallPreviewOn || player == nullptr || !Wall::Is_Wall_Section(building)) {
    return false;
  }
  const int32_t style = Wall::Find_Style_Of_Piece(building);
  Vec3<float> point;
  if (style < 0 || !Placement_Ground_Point(point)) {
    return false;
  }
  wallStart = {static_cast<int16_t>(Tile_Of(point.x)), static_cast<int16_t>(Tile_Of(point.z))};
  wallOption = false;
  Client_Wall &wall = player->Wall_Layout();
  wall.Select_Style(style);
  wall.Reset();
  wall.Lay_Out(wallStart, wallStart, wallOption);
  wall.Re_Evaluate();
  wallPreviewOn = true;
  return true;
}

bool Game::Update_Wall_Run() {
  Client_Player *const player = Placement_Player_Of(client);
  Vec3<float> point;
  if (player == nullptr || !Placement_Ground_Point(point)) {
    return false;
  }
  const Tile_Coordinate under = {static_cast<int16_t>(Tile_Of(point.x)), static_cast<int16_t>(Tile_Of(point.z))};
  Client_Wall &wall = player->Wall_Layout();
  wall.Reset();
  wall.Lay_Out(wallStart, under, wallOption);
  if (wall.Pending().size() <= 1) {
    placementPreview->Set_Flag(Renderable::VISIBLE, true);
    // Makes Update_Placement go on and test the single piece, which keeps placementValid current
    // for a release on the start tile.
    return false;
  }
  placementPreview->Set_Flag(Renderable::VISIBLE, false);
  wall.Re_Evaluate();
  return true;
}

bool Game::Release_Wall_Run() {
  Client_Player *const player = Placement_Player_Of(client);
  if (!wallPreviewOn || player == nullptr) {
    return false;
  }
  Client_Wall &wall = player->Wall_Layout();
  // Counted before End_Wall_Preview resets the layout. The result is true for a run of several
  // sections even when it was not ready to send, so the caller does not place a single piece
  // instead.
  const bool run = wall.Pending().size() > 1;
  const float wood = player->Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_WOOD));
  if (run && wall.Ready_To_Send(wood)) {
    wall.Send_Build_Request(wallStart, wallOption);
  }
  End_Wall_Preview();
  return run;
}

// The pending sections live in the player's layout, so they are reset there; the flag is cleared
// even without a player.
void Game::End_Wall_Preview() {
  if (Client_Player *const player = Placement_Player_Of(client)) {
    player->Wall_Layout().Reset();
  }
  wallPreviewOn = false;
}

void Game::End_Placement_Preview() {
  if (Client_Player *const player = Placement_Player_Of(client)) {
    player->End_Placement_Preview();
  }
  End_Wall_Preview();
  Clear_Placement_Decals();
  Remove_Placement_Preview();
  hoverText.clear();
}

void Game::Draw_Frame_Decals(const uint32_t tickMs) {
  frameDecals.clear();
  Client *const current = Client_Of(client);
  if (scene == nullptr || current == nullptr || interfaceOff) {
    return;
  }
  Draw_Bar_Decals(frameDecals);
  // Selection rings only while the player holds F1 to see them.
  const std::vector<Client_Side_Object *> noMembers;
  for (Client_Side_Object *const member : f1Held ? current->Current_Selection().Members() : noMembers) {
    const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(Placement_Blueprint_Of(*member));
    const auto *const place = dynamic_cast<const Positional *>(member);
    if (physical != nullptr && place != nullptr) {
      physical->Draw_Selection_Radius_Decal(*member, place->position, tickMs, *scene, frameDecals);
    }
  }
  const auto *const placed = dynamic_cast<const Physical_Object_Blueprint *>(placementSentBlueprint);
  Client_Player *const player = Placement_Player_Of(client);
  // The pointer radius follows the visible preview, so it goes away off the play area and during a
  // run of several wall sections, when the preview is hidden.
  if (placed != nullptr && player != nullptr && placementPreview != nullptr &&
      (placementPreview->Flags() & Renderable::VISIBLE) != 0) {
    placed->Draw_Pointer_Radius_Decal(cursorPoint, *player, tickMs, *scene, frameDecals);
  }
}

void Game::Remove_Placement_Preview() {
  if (placementPreview != nullptr) {
    // The view and the scene have to let go of the preview before it is destroyed, or they could
    // keep a pointer to a dead object. A null parent means there is no scene to take it out of.
    if (view != nullptr) {
      view->Forget_Renderable(*placementPreview);
    }
    if (scene != nullptr && placementPreview->Parent() != nullptr) {
      scene->Remove_Renderable(*placementPreview);
    }
    placementPreview.reset();
  }
  placementBlueprint = nullptr;
  placementSentBlueprint = nullptr;
  placementBuilding = nullptr;
  placementRule = nullptr;
  placementAdapted = false;
  placementValid = false;
}
