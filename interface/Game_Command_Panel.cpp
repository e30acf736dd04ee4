/*
 * Keeps the command panel in step with the selection, shuts the interface off for a player who is
 * out of the game, and turns cancels into packets for the server. Both cancel methods read the
 * client's current selection when called and send through the local player. They change no order
 * here; the packet is their whole effect.
 */
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "interface/Game.h"

#include "PelmWindows/CPwButton.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/GameInterface.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "objects/Client_Building.h"
#include "players/Player_Messages.h"

#include <string>
#include <vector>

namespace {

// With Shift a cancel takes back ten queued spawns at once.
constexpr int32_t SHIFT_SPAWN_CANCELS = 10;
// A spawn order is named after its character: "Spawn " and the name.
constexpr size_t SPAWN_ORDER_PREFIX = 6;

// Only the yes or no of the query matters; the interface pointer it fills in is dropped.
bool Panel_Is_Building(Client_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Client_Building::CLIENT_BUILDING_ID, &part);
}

void Panel_Write_Byte(Network_Packet &packet, const uint8_t value) { packet.Write_Bytes(&value, 1); }

// The count goes ahead of the ids, so the reader knows how many follow. The pointers must not be
// null.
void Write_Ids(Network_Packet &packet, const std::vector<Client_Side_Object *> &objects) {
  packet.Write_Int32(static_cast<int32_t>(objects.size()));
  for (const Client_Side_Object *const object : objects) {
    packet.Write_Int32(object->Network_Id());
  }
}

}  // namespace

void Game::Refresh_Command_Panel() {
  const Client *const client = Client::Instance();
  // A window covering the panel of a short screen keeps it as it is.
  if (commandPanel == nullptr || client == nullptr || boxSelecting || CInGamePanelWnd::Window_Over_Panel() ||
      client->Current_Selection().Members().empty()) {
    return;
  }
  commandPanel->UpdateBuildingWindow();
  commandPanel->UpdateSpawnWindow();
  commandPanel->RefreshCommands();
  commandPanel->UpdateFormationWindow();
}

// One way: the player who is out of the game keeps watching the world, all
// of it, and gives no more orders.
void Game::Switch_Interface_Off() {
  // Makes a repeated call harmless: the selection reset and the cheat below run once per game
  // window.
  if (interfaceOff) {
    return;
  }
  interfaceOff = true;
  if (commandPanel != nullptr) {
    commandPanel->Show(false);
  }
  for (CPwButton *const button : Panel_Buttons()) {
    if (button != nullptr) {
      button->Show(false);
    }
  }
  if (Client *const game = Game_Client()) {
    game->Select_Group(-1);
  }
  Reset_Selection(nullptr);
  boxSelecting = false;
  Clear_Focus_Object();
  End_Placement_Preview();
  Apply_Cheat(2);
}

// Entries may be null, so callers test each one before use.
std::array<CPwButton *, 6> Game::Panel_Buttons() const {
  return {settingsButton, objectivesButton, globalDiplomacyButton, diplomacyButton, tributesButton, chatButton};
}

bool Game::Is_Shift_Held() const {
  return input != nullptr && (input->Is_Key_Down(VK_SHIFT) || input->Is_Key_Down(VK_LSHIFT) ||
                              input->Is_Key_Down(VK_RSHIFT));
}

void Game::Send_Command_Cancel(const Order_Blueprint &order) {
  const Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player == nullptr || client->Current_Selection().Members().empty()) {
    return;
  }
  // Layout: the message kind as one byte, the order's id, then the count and ids of every selected
  // member.
  Network_Packet packet(1024);
  Panel_Write_Byte(packet, Player_Messages::CANCEL_ORDERS_OF_KIND);
  packet.Write_Int32(order.Get_Id());
  Write_Ids(packet, client->Current_Selection().Members());
  player->Send_To_Server(packet);
}

void Game::Send_Spawn_Cancel(const Order_Blueprint &order) {
  const Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player == nullptr) {
    return;
  }
  // A mixed selection is narrowed to its buildings, as only their ids belong in this message.
  std::vector<Client_Side_Object *> buildings;
  for (Client_Side_Object *const member : client->Current_Selection().Members()) {
    if (Panel_Is_Building(*member)) {
      buildings.push_back(member);
    }
  }
  const std::string &name = order.Get_Name();
  // "Spawn Archer" looks up "Archer". A name of six characters or fewer has nothing after the
  // prefix and gives null, which also keeps substr within the string; the cancel then ends without
  // sending.
  const Character_Blueprint *const character =
      name.size() > SPAWN_ORDER_PREFIX ? Character_Blueprint::Registry.Find_By_Name(name.substr(SPAWN_ORDER_PREFIX))
                                       : nullptr;
  if (buildings.empty() || character == nullptr) {
    return;
  }
  Network_Packet packet(1024);
  Panel_Write_Byte(packet, Player_Messages::CANCEL_SPAWN_ORDERS);
  // Unlike the cancel above, this names the character rather than the order, and a number to take
  // back, 10 or 1, stands before the building ids.
  packet.Write_Int32(character->Get_Id());
  packet.Write_Int32(Is_Shift_Held() ? SHIFT_SPAWN_CANCELS : 1);
  Write_Ids(packet, buildings);
  player->Send_To_Server(packet);
}
