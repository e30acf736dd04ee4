/*
 * Gives the local player's characters one move order and prints how many were ordered. Update does
 * nothing until the game has begun and the client runs with a local player, then calls Send_Move a
 * single time. Send_Move replaces the selection, aims the cursor at the ground point and selects
 * the command through the game window.
 */
#include "frontend/Command_Move_Option.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "gameset/Well_Known_Blueprints.h"
#include "interface/Game.h"
#include "objects/Client_Character.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"

Command_Move_Option::Command_Move_Option(const float x, const float z, std::FILE *const out)
    : x(x), z(z), out(out) {}

void Command_Move_Option::Update() {
  if (done) {
    return;
  }
  Game *const game = Game::Instance();
  Client *const client = Client::Instance();
  if (game == nullptr || client == nullptr || !game->Has_Begun() || !client->Is_Running() ||
      client->Local_Player() == nullptr) {
    return;
  }
  // Set before sending, so an order that reaches 0 units is reported but not tried again.
  done = true;
  const size_t units = Send_Move(*game, *client, x, z);
  std::fprintf(out, "command move %zu units\n", units);
  std::fflush(out);
}

size_t Command_Move_Option::Send_Move(Game &game, Client &client, const float x, const float z) {
  const int32_t me = client.Local_Player_Or_Active_Id();
  bool first = true;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    const Client_Side_Object *const controller = object->Controller();
    if (dynamic_cast<Client_Character *>(object) == nullptr || controller == nullptr ||
        controller->Network_Id() != me) {
      continue;
    }
    // The first character replaces the old selection and the others join it; the Contains test
    // matters because toggling a selected object would drop it.
    if (first) {
      client.Select_Only(object);
      first = false;
    } else if (!client.Current_Selection().Contains(object)) {
      client.Toggle_Selected(object);
    }
  }
  if (first) {
    return 0;
  }
  game.Reset_Selection(nullptr);
  // As a right click on the minimap aims: at the ground point, with
  // nothing under the cursor.
  const Client_Landscape *const tiles = Client_Landscape::Current();
  const Landscape *const ground = tiles != nullptr ? tiles->Ground() : nullptr;
  const Vec3<float> point{x, ground != nullptr ? ground->Height_At(x, z) : 0.0f, z};
  game.Clear_Focus_Object();
  game.Set_Cursor_Point(point);
  game.Set_Drag_Anchor(point);
  const Command_Blueprint *const move = Well_Known_Blueprints::Move_Command;
  if (!game.Can_Apply_Command(move)) {
    return 0;
  }
  game.Select_Command(move);
  // Counts the selection only if the game took the move as its last command.
  return game.Last_Command() == move ? client.Current_Selection().Size() : 0;
}
