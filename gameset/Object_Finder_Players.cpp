/*
 * Looks up an equation by name at parse time and later runs it over the players of the current
 * level. Both sides share one template, in which the object type picks the side's players and
 * result list. Find dereferences the equation, so a failed Parse must not be followed by a search.
 */
#include "gameset/Object_Finder_Players.h"

#include "gameset/Definition_References.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Judging.h"
#include "gameset/Finder_Role_Sources.h"

#include <vector>

bool Object_Finder_Players::Parse(Text_File_Parser &parser) {
  equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  return equation != nullptr;
}

bool Object_Finder_Players::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Players::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

void Object_Finder_Players::Collect_References(Definition_References &references) const {
  references.Add(equation);
}

template <typename Object>
bool Object_Finder_Players::Find(Object &context, std::list<Object *> &results) const {
  std::vector<Object *> players;
  Finder_Role_Sources::Current().Collect_Level_Players(players);
  bool found = false;
  for (Object *const player : players) {
    // Liveness is tested first, so the equation is not evaluated for a player that is no longer
    // live.
    if (Finder_Admission::Is_Live(*player) && Finder_Judging::Passes(*equation, context, *player)) {
      results.push_back(player);
      found = true;
    }
  }
  return found;
}
