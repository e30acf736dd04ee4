#include "gameset/Reaction_Profile_Blueprint.h"

#include <algorithm>

void Reaction_Profile_Blueprint::Add_Reaction(Reaction_Blueprint *reaction) {
  if (std::find(reactions.begin(), reactions.end(), reaction) == reactions.end()) {
    reactions.push_back(reaction);
  }
}

void Reaction_Profile_Blueprint::Remove_Reaction(Reaction_Blueprint *reaction) {
  const auto found = std::find(reactions.begin(), reactions.end(), reaction);
  if (found != reactions.end()) {
    reactions.erase(found);
  }
}
