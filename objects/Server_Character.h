#pragma once

#include "objects/Server_Unit.h"

#include <cstdint>

class Server_Building;

// A character on the server: a unit that walks, and that may be inside a
// building.
class Server_Character : public Server_Unit {
 public:
  static constexpr int32_t KEYWORD_CONTAINING_BUILDING = 395238479;

  // The blueprint belongs to the game set; null for a child line with no
  // blueprint name whose kind has no blueprint.
  Server_Character(int32_t networkId, Manifestor_Blueprint *blueprint);
  // Lets its building go.
  ~Server_Character() override;

  bool Query_Interface(int32_t interfaceId, void **part) override;
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;
  // The unit's, then the building a save put the character in.
  void Resolve_References() override;
  // CONTAINING_BUILDING while inside a building, then the unit's lines.
  bool Write_Block(Text_File_Writer &writer) override;
  bool Read_Keyword(Text_File_Parser &parser) override;
  // CONTAINING_BUILDING only; the unit's tables are the holder's to add.
  static void Add_Keyword_Table(Text_File_Manipulator &manipulator);

  // The building the character is inside; null when it is outside, also
  // once the building is gone.
  Server_Building *Containing_Building() const { return containingBuilding; }
  // Null takes the character out.
  void Set_Containing_Building(Server_Building *building);

 private:
  static int32_t Containing_Reason();

  Server_Building *containingBuilding = nullptr;
  // Read from a save, until the references are resolved; -1 for none.
  int32_t savedContainingId = -1;
};
