#pragma once

#include "players/Server_Settlement.h"

#include <cstdint>
#include <list>

// A player's village: rural buildings around one rural centre, with their
// sites and people. The town stands where its centre stands.
class Server_Town : public Server_Settlement {
 public:
  // The blueprint belongs to the game set and is a town's; null for a child
  // line with no blueprint name whose kind has no blueprint.
  Server_Town(int32_t networkId, Manifestor_Blueprint *blueprint);

  // The town, then the settlement's ids.
  bool Query_Interface(int32_t interfaceId, void **part) override;
  // A finder of towns tests the town itself; other classes search its
  // members.
  bool Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) override;
  // A rural centre is taken only while the town has none: it becomes the
  // centre, and the town moves to its place and heading. Other buildings,
  // sites and characters are taken as any settlement takes them.
  bool Adopt(Server_Side_Object *object) override;
  // The centre leaving leaves the town without one.
  void Release_Member(Server_Side_Object *member) override;
  // Only town blueprints are taken.
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // The settlement's block, then the base lines.
  bool Write_Block(Text_File_Writer &writer) override;

  // The town's rural centre; null while it has none.
  Server_Side_Object *Centre() const { return centre; }

 private:
  Server_Side_Object *centre = nullptr;
};
