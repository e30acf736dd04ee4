// What a right click, a command button or a hot key gives the selected
// units: the command chosen for what lies under the cursor, the target
// record filled from what the player points at, and the messages that
// carry the command to the player's server object.

#include "interface/Game.h"
#include "clientserver/Client_Object_Parts.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwRenderer.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Group.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "core/Vec3_Arithmetic.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Command_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Order_Processor_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "interface/GameInterface.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "objects/Schematic.h"
#include "objects/Client_Building.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Order_Processor.h"
#include "objects/Client_Physical_Object.h"
#include "players/Client_Formation.h"
#include "players/Client_Player.h"
#include "orders/Order_Parameters.h"
#include "clientserver/Player_Colour_Table.h"
#include "players/Player_Messages.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "v/Structures/Renderable.h"

#include <algorithm>
#include <cmath>

namespace {

// Assignment modes of a command: replace what the units do, join the end of
// their queue, or go before it.
constexpr int32_t FORGET_EVERYTHING_ELSE = 0;
constexpr int32_t DO_LAST = 1;
constexpr int32_t DO_FIRST = 3;
// A drag shorter than this gives a move no facing.
constexpr float FACING_DRAG = 2.5f;
// Shift queues this many of a unit to be spawned.
constexpr int32_t SPAWN_BATCH = 10;
// An order named "Spawn <character>" spawns that character.
constexpr size_t SPAWN_PREFIX = 6;

bool Targeting_Is_Building(Client_Side_Object &object) { return Has_Part(object, Client_Group::BUILDING_ID); }

// Null for an object that is no manifestation or whose blueprint handles no orders; callers take
// that as offering no commands.
const Order_Processor_Blueprint *Processor_Blueprint(Client_Side_Object &object) {
  const auto *const manifestation = dynamic_cast<Client_Manifestation *>(&object);
  return manifestation != nullptr ? dynamic_cast<const Order_Processor_Blueprint *>(manifestation->Blueprint())
                                  : nullptr;
}

// The class of the command's order wins; the command's own class counts only when it has no order.
Order_Class_Type Class_Of(const Command_Blueprint &command) {
  const Order_Blueprint *const order = command.Get_Order();
  return order != nullptr ? order->Get_Class_Type() : command.Get_Class_Type();
}

bool Is_Attack(const Command_Blueprint &command) {
  const Order_Class_Type type = Class_Of(command);
  return type == ORDER_CLASS_ATTACK || type == ORDER_CLASS_MISSILE;
}

// A null object, or one that bears no items, reads as 0, so callers can pass the focus or the
// player unchecked.
float Targeting_Item(Client_Side_Object *object, const Well_Known_Item_Ids::Item item) {
  const auto *const bearer = dynamic_cast<Client_Item_Bearer *>(object);
  return bearer != nullptr ? bearer->Get_Item(Well_Known_Item_Ids::Get(item)) : 0.0f;
}

// The character an order named "Spawn <name>" makes; null when none.
const Character_Blueprint *Spawned_Character(const Order_Blueprint &order) {
  // "Spawn " with its space is the six characters cut off, so "Spawn Archer" looks up "Archer".
  // Only the length is tested, not the prefix itself, so call this for spawn orders only.
  const std::string &name = order.Get_Name();
  return name.size() > SPAWN_PREFIX ? Character_Blueprint::Registry.Find_By_Name(name.substr(SPAWN_PREFIX))
                                    : nullptr;
}

void Targeting_Write_Byte(Network_Packet &packet, const uint8_t value) { packet.Write_Bytes(&value, 1); }

// The line toward where moved units will face stops this far from the
// waypoint, and shows only once the cursor is further than the least.
constexpr float DIRECTION_LINE_LONGEST = 5.0f;
constexpr float DIRECTION_LINE_SHORTEST = 2.5f;
constexpr float DIRECTION_LINE_RAISE = 0.5f;
// A rally point's line toward the place its units face is cut to this.
constexpr float RALLY_LINE_LONGEST = 5.0f;

}  // namespace

bool Game::Offers(Client_Side_Object &member, const Command_Blueprint *command) const {
  const Order_Processor_Blueprint *const blueprint = Processor_Blueprint(member);
  return blueprint != nullptr && blueprint->Offers_Command(command);
}

// One selected member with route points is enough. The answer decides both the waypoint cursor and
// the waypoint byte of the issued command.
bool Game::Queue_Allowed() const {
  const Client *const game = Game_Client();
  if (game == nullptr) {
    return false;
  }
  for (Client_Side_Object *const member : game->Current_Selection().Members()) {
    const auto *const processor = dynamic_cast<Client_Order_Processor *>(member);
    if (processor != nullptr && processor->Has_Route_Points()) {
      return true;
    }
  }
  return false;
}

void Game::Clear_Cursor_Commands() {
  cursorCommands.clear();
  // -1 means that no entry of the list is under the cursor, and Cycle_Cursor_Command does nothing
  // in that state.
  cursorCommandAt = -1;
}

// The order of adding is a priority, since Update_Targeting takes the first command that applies.
// Null and repeated commands are dropped.
void Game::Add_Cursor_Command(const Command_Blueprint *const command) {
  if (command != nullptr && std::find(cursorCommands.begin(), cursorCommands.end(), command) == cursorCommands.end()) {
    cursorCommands.push_back(command);
  }
}

void Game::Cycle_Cursor_Command() {
  if (Focus_Object() == nullptr || cursorCommands.empty() || cursorCommandAt < 0) {
    return;
  }
  const auto count = static_cast<int32_t>(cursorCommands.size());
  // The search starts after the current entry and comes back to it last: with three commands and
  // entry 1 current it tries 2, 0, then 1.
  const int32_t start = (cursorCommandAt + 1) % count;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at = (start + i) % count;
    if (Can_Apply_Command(cursorCommands[static_cast<size_t>(at)])) {
      // A pending command takes the place of the hovered one: Update_Targeting shows its cursor
      // and leaves hoveredCommand null, so the next right press falls through to it.
      pendingCommand = cursorCommands[static_cast<size_t>(at)];
      cursorCommandAt = at;
      return;
    }
  }
  pendingCommand = nullptr;
}

// ---- Whether the selection can take a command

bool Game::Can_Apply_Move(Client_Side_Object &member) {
  // An Orb formation holds its ground; it refuses moves.
  if (const auto *const formation = dynamic_cast<const Client_Formation *>(&member);
      formation != nullptr && formation->Type() == Client_Formation::ORB) {
    return false;
  }
  // A cursor point of exactly zero stands for no point in the world. The move is then refused
  // unless the cursor is over the bottom right panel.
  if (cursorPoint.x == 0.0f && cursorPoint.y == 0.0f && cursorPoint.z == 0.0f) {
    float fx = 0.0f;
    float fy = 0.0f;
    Cursor_Fractions(fx, fy);
    if (!Over_Bottom_Right_Panel(fx, fy)) {
      return false;
    }
  }
  Client_Landscape *const landscape = Client_Landscape::Current();
  Landscape_Tile *const tile =
      landscape != nullptr ? landscape->Get_Tile_At_Position(cursorPoint.x, cursorPoint.z) : nullptr;
  // Without a landscape, or with a point that has no tile, there is nowhere to go.
  if (tile == nullptr) {
    return false;
  }
  if (!Targeting_Is_Building(member)) {
    return true;
  }
  const auto *const manifestation = dynamic_cast<Client_Manifestation *>(&member);
  const auto *const building =
      manifestation != nullptr ? dynamic_cast<const Building_Blueprint *>(manifestation->Blueprint()) : nullptr;
  // A building does not move itself; the point is for the units it spawns. It is accepted only if
  // the building has a spawned character and that character can cross the tile.
  const Character_Blueprint *const spawned = building != nullptr ? building->Get_Spawned_Character() : nullptr;
  return spawned != nullptr && spawned->Can_Traverse_Client_Tile(*tile);
}

// The command must not be null; Can_Apply_Command checks that before calling. Move is decided by
// Can_Apply_Move alone and skips the tests below, including the cursor selection at the end.
bool Game::Can_Member_Apply(Client_Side_Object &member, const Command_Blueprint *const command) {
  const bool building = Targeting_Is_Building(member);
  if (command == Well_Known_Blueprints::Move_Command) {
    return Can_Apply_Move(member);
  }
  const Order_Blueprint *const order = command->Get_Order();
  if (building) {
    // Issue_Command records the last command it sent, and a building does not take that one again
    // while it is still the last.
    if (command == lastCommand) {
      return false;
    }
    const auto *const processor = dynamic_cast<Client_Order_Processor *>(&member);
    // An upgrade the building already has among its orders cannot be ordered a second time.
    if (order != nullptr && order->Get_Class_Type() == ORDER_CLASS_UPGRADE && processor != nullptr &&
        processor->Has_Order_Of_Type(order)) {
      return false;
    }
  } else {
    // Guard and Follow apply only while their key is held, so finding them in the cursor list is
    // not enough.
    if ((command == Well_Known_Blueprints::Guard_Command && !Key_Down('G')) ||
        (command == Well_Known_Blueprints::Follow_Command && !Key_Down('F'))) {
      return false;
    }
    Client_Side_Object *const focus = Focus_Object();
    const std::string &name = command->Get_Name();
    if (Class_Of(*command) == ORDER_CLASS_REPAIR && (name == "Repair" || name == "Repair Wall") && focus != nullptr &&
        Targeting_Is_Building(*focus)) {
      using W = Well_Known_Item_Ids;
      // A foundation is paid for as it is built; a finished building as it
      // is mended.
      const bool foundation = Targeting_Item(focus, W::WK_IS_A_FOUNDATION) != 0.0f;
      const W::Item costs[] = {foundation ? W::WK_WOOD_COST : W::WK_WOOD_REPAIR_COST,
                               foundation ? W::WK_GOLD_COST : W::WK_GOLD_REPAIR_COST,
                               foundation ? W::WK_FOOD_COST : W::WK_FOOD_REPAIR_COST};
      const W::Item stocks[] = {W::WK_WOOD, W::WK_GOLD, W::WK_FOOD};
      for (size_t i = 0; i < std::size(costs); ++i) {
        // Only an empty stock refuses, not a short one. If the target costs wood and no gold, a
        // player with 1 wood and no gold passes, and one with no wood fails.
        if (Targeting_Item(focus, costs[i]) != 0.0f && Targeting_Item(Local_Player(), stocks[i]) == 0.0f) {
          return false;
        }
      }
    }
  }
  return command->Select_Cursor(member);
}

// True as soon as one member can take the command; Issue_Command later sorts out which units
// really get it.
bool Game::Can_Apply_Command(const Command_Blueprint *const command) {
  Client *const game = Game_Client();
  if (command == nullptr || game == nullptr) {
    return false;
  }
  for (Client_Side_Object *const member : game->Current_Selection().Members()) {
    if (!Is_Local(member) || !Has_Part(*member, Client_Order_Processor::CLIENT_ORDER_PROCESSOR_ID)) {
      continue;
    }
    // Buildings skip the test of offered commands, so a Move can reach Can_Apply_Move and serve as
    // their rally point.
    if (!Targeting_Is_Building(*member) && !Offers(*member, command)) {
      continue;
    }
    if (Can_Member_Apply(*member, command)) {
      return true;
    }
  }
  return false;
}

// ---- The command under the cursor

void Game::Update_Targeting() {
  // Cleared first, so that each early return below leaves no hovered command for a right press to
  // use.
  hoveredCommand = nullptr;
  Client *const game = Game_Client();
  if ((!Over_Game_Window() && !Over_Minimap_Widget()) || game == nullptr || game->Current_Selection().Is_Empty()) {
    return;
  }
  float fx = 0.0f;
  float fy = 0.0f;
  Cursor_Fractions(fx, fy);
  if (Over_Bottom_Left_Panel(fx, fy)) {
    return;
  }
  // A command already chosen by button or cycling keeps the cursor; nothing under the cursor can
  // replace it until it is cleared.
  if (pendingCommand != nullptr) {
    CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
    Sprite *const cursor = pendingCommand->Get_Current_Cursor();
    if (renderer != nullptr && cursor != nullptr && Can_Apply_Command(pendingCommand)) {
      renderer->Set_Cursor_Sprite(cursor);
    }
    return;
  }
  Client_Side_Object *const front = game->Current_Selection().Get_Front();
  // Over the minimap no object lies under the cursor: the one last clicked
  // in the world is no target there.
  Client_Side_Object *const focus = Over_Minimap_Widget() ? nullptr : Focus_Object();
  // The front unit of the selection is no target for its own commands.
  if (focus != nullptr && focus == front && !Targeting_Is_Building(*focus)) {
    return;
  }
  const Command_Blueprint *candidate = nullptr;
  if (focus != nullptr) {
    // The held keys come before the command list, and G before F. If the key's command cannot be
    // applied, the choice goes on as if the key were up.
    if (Key_Down('G') && Can_Apply_Command(Well_Known_Blueprints::Guard_Command)) {
      candidate = Well_Known_Blueprints::Guard_Command;
    } else if (Key_Down('F') && Can_Apply_Command(Well_Known_Blueprints::Follow_Command)) {
      candidate = Well_Known_Blueprints::Follow_Command;
    } else if (auto *const body = dynamic_cast<Client_Physical_Object *>(focus);
               body != nullptr && !Targeting_Is_Building(*body) && body->Hidden_By_Fog_Now(Landscape::Current()) &&
               Can_Apply_Command(Well_Known_Blueprints::Move_Command)) {
      // An object hidden by fog that is no building is treated like bare ground and gets Move,
      // whatever the command list would have put first.
      candidate = Well_Known_Blueprints::Move_Command;
    }
  }
  // True for the fog case as well as the keys. The patrol and waypoint cursors further down are
  // then not shown.
  const bool fromKeys = candidate != nullptr;
  if (candidate == nullptr) {
    for (const Command_Blueprint *const command : cursorCommands) {
      if (Can_Apply_Command(command)) {
        candidate = command;
        break;
      }
    }
  }
  if (candidate == nullptr) {
    return;
  }
  const auto at = std::find(cursorCommands.begin(), cursorCommands.end(), candidate);
  // A candidate that is not in the list gives -1, which turns cycling off for it.
  cursorCommandAt = at != cursorCommands.end() ? static_cast<int32_t>(at - cursorCommands.begin()) : -1;
  hoveredCommand = candidate;
  if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
    if (Sprite *const cursor = candidate->Get_Current_Cursor(); cursor != nullptr) {
      renderer->Set_Cursor_Sprite(cursor);
    }
  }
  Begin_Placement(candidate);
  if (!fromKeys && candidate == Well_Known_Blueprints::Move_Command) {
    // A patrol or a waypoint added to the route shows as such.
    Sprite *const cursor = Key_Down('R')                                     ? patrolCursor
                           : Key_Down(VK_SHIFT) && Queue_Allowed() ? waypointCursor
                                                                             : nullptr;
    CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
    if (cursor != nullptr && renderer != nullptr) {
      renderer->Set_Cursor_Sprite(cursor);
    }
  }
}

// ---- Right presses and direction drags

void Game::On_Right_Press() {
  if (Is_Placing()) {
    // The release places the building.
    pendingCommand = nullptr;
    return;
  }
  // A Move starts a drag and is sent when that ends, so the player can still choose a facing.
  // Other commands, or a Move while a drag is already running, go out at once.
  if (Can_Apply_Command(hoveredCommand)) {
    if (!Begin_Direction_Drag(hoveredCommand)) {
      Select_Command(hoveredCommand);
    }
  } else if (Can_Apply_Command(pendingCommand)) {
    Select_Command(pendingCommand);
  }
  pendingCommand = nullptr;
}

// False means that no drag began and the caller must send the command itself.
bool Game::Begin_Direction_Drag(const Command_Blueprint *const command) {
  if (command == nullptr || command != Well_Known_Blueprints::Move_Command || directionDrag) {
    return false;
  }
  directionDrag = true;
  Vec3<float> ground;
  // The anchor becomes the destination of the move, and the cursor's later position gives only the
  // facing. If the pick finds no ground, the last cursor point serves.
  dragAnchor = Landscape_Pick(ground) ? ground : cursorPoint;
  if (waypointFlag != nullptr) {
    const auto *const player = dynamic_cast<const Client_Player *>(Local_Player());
    // The flag has one mesh variant for each player colour; without a local player the first is
    // used.
    waypointFlag->meshVariant = player != nullptr ? static_cast<uint32_t>(player->Colour_Index()) : 0;
    waypointFlag->set_position(dragAnchor, 0);
    waypointFlag->Show();
  }
  return true;
}

void Game::Update_Direction_Line() {
  Vec3<float> ground;
  if (Landscape_Pick(ground)) {
    cursorPoint = ground;
  }
  if (directionLine == nullptr) {
    return;
  }
  const Vec3<float> toCursor = Vec3_Subtract(cursorPoint, dragAnchor);
  // This limit equals FACING_DRAG, so the line is seen just when the drag is long enough to give a
  // facing. Change the two together.
  if (toCursor.Length() < DIRECTION_LINE_SHORTEST) {
    directionLine->Hide();
    return;
  }
  Vec3<float> end = {cursorPoint.x, cursorPoint.y + DIRECTION_LINE_RAISE, cursorPoint.z};
  const Vec3<float> reach = Vec3_Subtract(end, dragAnchor);
  const float length = reach.Length();
  // The direction is kept and only the length cut: a reach of 20 is scaled by 0.25 and ends 5 from
  // the anchor. The raised end point is what is measured.
  if (length > DIRECTION_LINE_LONGEST) {
    end = Vec3_Add_Scaled(dragAnchor, DIRECTION_LINE_LONGEST / length, reach);
  }
  directionLine->Set_Ends(dragAnchor, end);
  directionLine->Show();
}

void Game::Hide_Direction_Markers() {
  if (directionLine != nullptr) {
    directionLine->Hide();
  }
  if (waypointFlag != nullptr) {
    waypointFlag->Hide();
  }
}

void Game::End_Direction_Drag() {
  // Asked again because the selection or the ground under the cursor may have changed during the
  // drag. The markers go away even if no command is sent.
  if (Can_Apply_Command(Well_Known_Blueprints::Move_Command)) {
    // Must run while dragAnchor still holds the pressed point, since Fill_Order_Target takes the
    // destination from it.
    Select_Command(Well_Known_Blueprints::Move_Command);
  }
  Hide_Direction_Markers();
  directionDrag = false;
}

void Game::Show_Rally_Markers(const Order_Parameters &record) {
  const Vec2<float> &at = record.destination;
  const Vec2<float> &face = record.positionToFace;
  // A point at exactly zero means not set. A facing equal to the destination is left out too, as
  // the line would have no length.
  const bool placed = at.x != 0.0f || at.y != 0.0f;
  const bool facing = (face.x != 0.0f || face.y != 0.0f) && (face.x != at.x || face.y != at.y);
  const Landscape *const ground = Landscape::Current();
  const auto point = [&](const Vec2<float> &p) {
    // The second coordinate of these flat points is the world's z; the height is looked up on the
    // landscape, or is 0 without one.
    return Vec3<float>{p.x, ground != nullptr ? ground->Height_At(rallyMode, p.x, p.y) : 0.0f, p.y};
  };
  const auto *const player = dynamic_cast<const Client_Player *>(Local_Player());
  // Clamped because the index is also used to read the colour table below.
  const int32_t colourIndex = player != nullptr ? std::clamp(player->Colour_Index(), 0, PLAYER_COLOUR_COUNT - 1) : 0;
  const Vec3<float> destination = point(at);
  Schematic *const marker = rallyMode ? buoy.get() : rallyFlag.get();
  if (placed && marker != nullptr) {
    marker->meshVariant = static_cast<uint32_t>(colourIndex);
    marker->set_position(destination, 0);
    marker->Show();
  }
  if (facing && rallyLine != nullptr) {
    const Vec3<float> reach = Vec3_Subtract(point(face), destination);
    const float length = reach.Length();
    // A share of the reach, not a length: 20 gives 0.25, while anything up to 5 gives 1 and is
    // drawn whole.
    const float kept = length > RALLY_LINE_LONGEST ? RALLY_LINE_LONGEST / length : 1.0f;
    rallyLine->Set_Ends(destination, Vec3_Add_Scaled(destination, kept, reach));
    rallyLine->Set_Colour(0xFF000000u | Player_Colour_Table[colourIndex]);
    rallyLine->Show();
  }
}

void Game::Hide_Rally_Markers(const bool keep) {
  if (keep || rallyLine == nullptr) {
    return;
  }
  rallyLine->Hide();
  // Both markers are hidden, not just the one rallyMode names now, because the mode may have
  // changed since they were shown.
  for (Schematic *const marker : {rallyFlag.get(), buoy.get()}) {
    if (marker != nullptr) {
      marker->Hide();
    }
  }
}

// ---- Sending a command

void Game::Select_Command(const Command_Blueprint *const command) {
  // Has two outcomes. For a selection made up of buildings, a hovered command that may be passed
  // to spawned units becomes their default order through Send_Group_Target. Everything else is
  // issued to the selection as a normal command.
  Client *const game = Game_Client();
  if (command == nullptr || game == nullptr) {
    return;
  }
  if (!orderTarget) {
    orderTarget = std::make_unique<Order_Parameters>();
  }
  const Client_Group &selection = game->Current_Selection();
  const auto size = static_cast<int32_t>(selection.Size());
  // An empty selection also passes the count test, as 0 equals 0; the check for a front member
  // below catches it.
  if (selection.Count_Members_With_Interface(Client_Group::BUILDING_ID) == size &&
      command->Has_Flag(Command_Blueprint::CAN_BE_ASSIGNED_TO_SPAWNED_UNITS)) {
    if (command == hoveredCommand) {
      orderTarget->Reset();
      if (selection.Get_Front() == nullptr) {
        return;
      }
      // A command without an order of its own borrows the order registered under the same name.
      orderTarget->orderBlueprint =
          command->Get_Order() != nullptr ? command->Get_Order() : Order_Blueprint::Registry.Find_By_Name(command->Get_Name());
      Fill_Order_Target(command);
      Send_Group_Target();
      if (commandPanel != nullptr) {
        commandPanel->SetSpawnCommand(command);
      }
      Hide_Rally_Markers();
      return;
    }
    Hide_Rally_Markers();
  }
  Begin_Placement(command);
  // The record is reused between commands, so old targets must be wiped first. The order has to be
  // set before Fill_Order_Target, which chooses the fields to fill by the order's class.
  orderTarget->Reset();
  orderTarget->orderBlueprint = command->Get_Order();
  Fill_Order_Target(command);
  Issue_Command(command);
}

void Game::Fill_Order_Target(const Command_Blueprint *const command) {
  if (!orderTarget) {
    orderTarget = std::make_unique<Order_Parameters>();
  }
  // Shift wins when both keys are held. Spawn and upgrade orders override this choice further
  // down.
  orderModifier = Key_Down(VK_SHIFT)     ? DO_LAST
                  : Key_Down(VK_CONTROL) ? DO_FIRST
                                                   : FORGET_EVERYTHING_ELSE;
  Client_Side_Object *const focus = Focus_Object();
  // -1 stands for no object under the cursor.
  const int32_t focusId = focus != nullptr ? focus->Network_Id() : -1;
  const Order_Blueprint *const order = orderTarget->orderBlueprint;
  if (order == nullptr) {
    orderTarget->objectId = focusId;
    return;
  }
  switch (order->Get_Class_Type()) {
    case ORDER_CLASS_OBJECT_REFERENCE:
    case ORDER_CLASS_ATTACK:
    case ORDER_CLASS_BUILD:
    case ORDER_CLASS_REPAIR:
      orderTarget->objectId = focusId;
      break;
    case ORDER_CLASS_MOVE: {
      // An anchor at exactly zero means that no point was pressed, so destination and facing keep
      // their reset values.
      if (dragAnchor.x == 0.0f && dragAnchor.y == 0.0f && dragAnchor.z == 0.0f) {
        break;
      }
      Vec3<float> ground;
      if (Landscape_Pick(ground)) {
        cursorPoint = ground;
      }
      const float dx = cursorPoint.x - dragAnchor.x;
      const float dy = cursorPoint.y - dragAnchor.y;
      const float dz = cursorPoint.z - dragAnchor.z;
      // With the anchor at x = 10 and the cursor at x = 13 on level ground, the drag of 3 gives a
      // facing toward the cursor. At x = 12 it is too short and the facing stays zero, meaning
      // none.
      const bool faced = std::sqrt(dx * dx + dy * dy + dz * dz) >= FACING_DRAG;
      orderTarget->positionToFace = faced ? Vec2<float>{cursorPoint.x, cursorPoint.z} : Vec2<float>{0.0f, 0.0f};
      orderTarget->destination = {dragAnchor.x, dragAnchor.z};
      break;
    }
    case ORDER_CLASS_SPAWN:
      orderTarget->itemBearerBlueprint = Spawned_Character(*order);
      // Units to be spawned always join the end of the queue, whatever keys are held.
      orderModifier = DO_LAST;
      break;
    case ORDER_CLASS_UPGRADE:
      orderModifier = DO_LAST;
      break;
    case ORDER_CLASS_FORMATION_CREATE:
      if (commandPanel != nullptr) {
        commandPanel->SetRebuildSound(false);
      }
      break;
    default:
      break;
  }
  (void)command;
}

void Game::Issue_Command(const Command_Blueprint *const command) {
  Client *const game = Game_Client();
  Client_Side_Object *const player = Local_Player();
  if (command == nullptr || game == nullptr || player == nullptr) {
    return;
  }
  const Client_Group &selection = game->Current_Selection();
  // Forming up has a message of its own that carries the formation candidates, so none of the unit
  // tests below apply to it.
  if (Class_Of(*command) == ORDER_CLASS_FORMATION_CREATE) {
    Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
    Targeting_Write_Byte(packet, Player_Messages::FORM_FORMATIONS);
    selection.Write_Formation_Candidates(packet);
    game->Queue_Message(player->Network_Id(), packet);
    return;
  }
  if (selection.Is_Empty()) {
    return;
  }
  pendingCommand = nullptr;
  const bool inWorld = Over_Game_Window();
  std::vector<Client_Side_Object *> units;
  for (Client_Side_Object *const member : selection.Members()) {
    auto *const processor = dynamic_cast<Client_Order_Processor *>(member);
    if (processor == nullptr) {
      continue;
    }
    const Command_Blueprint *tested = command;
    // A unit that lacks the given attack may still join with its default attack command. The tests
    // then use that command, while the message still carries the one the player gave.
    if (Is_Attack(*command) && !Offers(*member, command)) {
      const auto *const character = dynamic_cast<const Character_Blueprint *>(Processor_Blueprint(*member));
      tested = character != nullptr ? character->Get_Default_Attack_Command() : nullptr;
    }
    if (tested == nullptr || !Offers(*member, tested)) {
      continue;
    }
    // The cursor test counts only for a click in the game window and not for attacks; a command
    // given from a panel has no target under the cursor to judge.
    if (inWorld && !Is_Attack(*command) && !tested->Select_Cursor(*member)) {
      continue;
    }
    // A unit may refuse the order, for instance because of the place in the queue that the
    // modifier asks for; it is left out and the others still go.
    if (tested->Get_Order() != nullptr &&
        !processor->Accepts_Order(tested->Get_Order(), orderModifier, Processor_Blueprint(*member))) {
      continue;
    }
    units.push_back(member);
  }
  if (units.empty()) {
    return;
  }
  if (Key_Down('R')) {
    // A patrol: each unit adds the point to its route itself.
    for (Client_Side_Object *const unit : units) {
      // The cast cannot fail here, since only members that passed the same cast were collected.
      // This path sends no common message and leaves lastCommand alone.
      dynamic_cast<Client_Order_Processor *>(unit)->Request_Move(orderModifier, orderTarget->destination);
    }
    return;
  }
  const bool shift = Key_Down(VK_SHIFT);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The order and width of the writes are the message's format, so any change must be matched
  // where it is read.
  Targeting_Write_Byte(packet, Player_Messages::ISSUE_COMMAND);
  packet.Write_Int32(orderModifier);
  Targeting_Write_Byte(packet, Is_Attack(*command) ? 1 : 0);
  // Set only for a Move with Shift held while some selected unit already has route points: the
  // same test that shows the waypoint cursor.
  Targeting_Write_Byte(packet, shift && command == Well_Known_Blueprints::Move_Command && Queue_Allowed() ? 1 : 0);
  // The spawned character is set only for spawn orders, so Shift asks for ten there and for one of
  // anything else.
  packet.Write_Int32(shift && orderTarget->itemBearerBlueprint != nullptr ? SPAWN_BATCH : 1);
  Targeting_Write_Byte(packet, rightClickCommand ? 1 : 0);
  orderTarget->Write_Packet(packet);
  packet.Write_Int32(command->Get_Id());
  // The count goes before the ids so that the reader knows how many follow.
  packet.Write_Int32(static_cast<int32_t>(units.size()));
  for (const Client_Side_Object *const unit : units) {
    packet.Write_Int32(unit->Network_Id());
  }
  game->Queue_Message(player->Network_Id(), packet);
  // Kept for Can_Member_Apply, which makes buildings refuse a repeat. It is reached only when a
  // message was queued.
  lastCommand = command;
}

// Gives the selected buildings the order record to hand on, rather than an order to carry out. The
// caller must have filled orderTarget; without it nothing is sent.
void Game::Send_Group_Target() {
  Client *const game = Game_Client();
  Client_Side_Object *const player = Local_Player();
  if (game == nullptr || player == nullptr || !orderTarget) {
    return;
  }
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  Targeting_Write_Byte(packet, Player_Messages::SET_DEFAULT_ORDER_PARAMETERS);
  game->Current_Selection().Write_Building_Ids(packet);
  orderTarget->Write_Packet(packet);
  game->Queue_Message(player->Network_Id(), packet);
}
