#pragma once

#include "clientserver/Package.h"
#include "gameset/Blueprint.h"

#include <optional>

class Reaction_Blueprint;

// One change a package makes to its receivers' own reactions: add or remove
// a reaction. Owned by its package blueprint; registered nowhere.
class Reaction_Modification_Blueprint : public Blueprint {
 public:
  // The rest of the line: a word (REMOVE removes, any other word adds) and
  // a quoted reaction name, in any case; a reaction the game set does not
  // define is kept as none.
  explicit Reaction_Modification_Blueprint(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Reaction Modification"; }

  int32_t Get_Kind() const { return kind; }
  Reaction_Blueprint *Get_Reaction() const { return reaction; }
  // The change for a package; none without a reaction.
  std::optional<Reaction_Modification> Make_Modification() const;

 private:
  int32_t kind = Reaction_Modification::ADD;
  Reaction_Blueprint *reaction = nullptr;
};
