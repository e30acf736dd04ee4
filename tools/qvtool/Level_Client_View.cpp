/*
 * Prints the client's side of a level as plain text lines. Print_Client_View steps through the
 * replicas by network id and writes an identity line for each, followed by its members if it is a
 * group and by the switches that differ from its blueprint. After the replicas it prints the
 * diplomatic status between the players of the current level.
 */
#include "tools/qvtool/Level_Client_View.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Physical_Object.h"
#include "players/Client_Group_Members.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The names the server listing gives the same kinds.
const char *Client_View_Kind_Name(Client_Side_Object &object) {
  // Tried from top to bottom; the first interface the object answers gives the name, so the order
  // decides for an object that answers several.
  static const std::pair<int32_t, const char *> kinds[] = {
      {1023, "LEVEL"},    {1006, "PLAYER"},    {1018, "MISSILE"},  {1015, "CHARACTER"}, {1013, "BUILDING"},
      {1019, "PROP"},     {1016, "CONTAINER"}, {1001, "FORMATION"}, {1017, "MARKER"},   {1021, "CITY"},
      {1014, "BUILDING_MARKER"}, {1007, "TOWN"}, {1020, "ARMY"},    {1027, "TERRAIN_ZONE"}, {1028, "LANDSCAPE"},
  };
  for (const auto &[id, name] : kinds) {
    void *part = nullptr;
    if (object.Query_Interface(id, &part)) {
      return name;
    }
  }
  return "OBJECT";
}

// In the owner and controller columns, 0 stands for no object.
int32_t Client_View_Id_Of(const Client_Side_Object *object) { return object != nullptr ? object->Network_Id() : 0; }

std::string Status_Name(const int32_t status) {
  // Told apart from other values outside the list, so that the output shows which of the two cases
  // it was.
  if (status == -1) {
    return "<Invalid>";
  }
  return status >= 0 && status < Game_Set::Diplomatic_Statuses.Count() ? Game_Set::Diplomatic_Statuses.Get(status)
                                                                        : std::string("<Out Of Range>");
}

void Print_Members(Client_Side_Object &object) {
  std::vector<Client_Side_Object *> members;
  // False prints nothing, while a group that has no members still gets its line, ending at the
  // colon.
  if (!Client_Group_Members(object, members)) {
    return;
  }
  std::printf("client members %d:", object.Network_Id());
  for (const Client_Side_Object *const member : members) {
    std::printf(" %d", member->Network_Id());
  }
  std::printf("\n");
}

// The switches a body shows against its blueprint's, only where they
// differ: what a saved game restores and saves again.
void Print_Switches(Client_Side_Object &object) {
  const auto *const body = dynamic_cast<const Client_Physical_Object *>(&object);
  // Null for an object that is not a physical body as well as for a body without a blueprint;
  // neither has anything to compare.
  const Physical_Object_Blueprint *const blueprint = body != nullptr ? body->Physical_Blueprint() : nullptr;
  if (blueprint == nullptr) {
    return;
  }
  // Sets the body's present state beside the blueprint's, so another switch needs only another row
  // here. The value printed is the body's.
  const struct {
    const char *name;
    bool shown;
    bool byBlueprint;
  } switches[] = {
      {"renderable", (body->Flags() & Renderable::VISIBLE) != 0, blueprint->Get_Renderable()},
      {"selectable", body->Is_Selectable(), blueprint->Get_Selectable()},
      {"targetable", body->Is_Targetable(), blueprint->Get_Targetable()},
  };
  for (const auto &line : switches) {
    if (line.shown != line.byBlueprint) {
      std::printf("client switch %d %s %d\n", object.Network_Id(), line.name, line.shown ? 1 : 0);
    }
  }
}

}  // namespace

void Print_Client_View(const Client &client) {
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    void *part = nullptr;
    const std::string blueprint = object->Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)
                                      ? static_cast<Client_Manifestation *>(part)->Blueprint_Name()
                                      : std::string();
    std::printf("client %d %s \"%s\" owner %d controller %d\n", object->Network_Id(), Client_View_Kind_Name(*object),
                blueprint.c_str(), Client_View_Id_Of(object->Owner()), Client_View_Id_Of(object->Controller()));
    Print_Members(*object);
    Print_Switches(*object);
  }
  const Client_Level *const level = Client_Level::Current();
  // Without a current level there are no players to pair, and the listing ends with the replicas.
  if (level == nullptr) {
    return;
  }
  for (const Client_Player *const player : level->Players()) {
    // Both directions are printed, since each player holds its own status toward the other: three
    // players give 3 * 2 = 6 lines.
    for (const Client_Player *const other : level->Players()) {
      if (other != player) {
        std::printf("client diplomacy %d %d \"%s\"\n", player->Network_Id(), other->Network_Id(),
                    Status_Name(player->Get_Diplomatic_Status(other)).c_str());
      }
    }
  }
}
