#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <vector>

class Reaction_Blueprint;

// A set of reactions that objects react with. No block of the game set makes
// one; entity blueprints make their intrinsic profile in code.
class Reaction_Profile_Blueprint : public Named_Blueprint {
 public:
  explicit Reaction_Profile_Blueprint(const std::string &name) : Named_Blueprint(name) {}

  // Adds the reaction unless the profile has it already.
  void Add_Reaction(Reaction_Blueprint *reaction);
  // Nothing when the profile lacks it.
  void Remove_Reaction(Reaction_Blueprint *reaction);
  const std::vector<Reaction_Blueprint *> &Get_Reactions() const { return reactions; }

  static inline Named_Blueprint_Mapper<Reaction_Profile_Blueprint> Registry;

 private:
  std::vector<Reaction_Blueprint *> reactions;
};
