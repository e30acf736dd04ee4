/*
 * Carries requests about reactions to the profile or blueprint concerned, or to
 * Reaction_Blueprint::Registry when a reaction is sought by id or name. The class holds no state
 * of its own. Profiles made here belong to the caller until they come back to be deleted, while
 * reactions are passed around as plain pointers that nothing here deletes. Both dispatch methods
 * wrap the receipt before handing it on.
 */
#include "gameset/Game_Set_Reaction_Services.h"

#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Package_Receipt_Match_Cache.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Profile_Blueprint.h"

#include <algorithm>

Reaction_Profile_Blueprint *Game_Set_Reaction_Services::Create_Individual_Profile() const {
  return new Reaction_Profile_Blueprint("Individual");
}

// Takes profiles from Create_Individual_Profile; null is allowed, since deleting null does
// nothing.
void Game_Set_Reaction_Services::Delete_Profile(Reaction_Profile_Blueprint *const profile) const { delete profile; }

// A null reaction is dropped here, so the profile is never asked to add one.
void Game_Set_Reaction_Services::Add_Reaction(Reaction_Profile_Blueprint &profile,
                                              Reaction_Blueprint *const reaction) const {
  if (reaction != nullptr) {
    profile.Add_Reaction(reaction);
  }
}

void Game_Set_Reaction_Services::Remove_Reaction(Reaction_Profile_Blueprint &profile,
                                                 Reaction_Blueprint *const reaction) const {
  if (reaction != nullptr) {
    profile.Remove_Reaction(reaction);
  }
}

const std::vector<Reaction_Blueprint *> &Game_Set_Reaction_Services::Reactions_Of(
    const Reaction_Profile_Blueprint &profile) const {
  return profile.Get_Reactions();
}

void Game_Set_Reaction_Services::Dispatch_Package(Reaction_Profile_Blueprint &profile, Package_Receipt &receipt) const {
  // The wrapper is local to this call and is passed by reference, so whatever receives it must not
  // keep it after the dispatch.
  Package_Receipt_Match_Cache record(receipt);
  profile.Dispatch_Package(record);
}

void Game_Set_Reaction_Services::Dispatch_Intrinsic_Reactions(const Manifestor_Blueprint &blueprint,
                                                              Package_Receipt &receipt) const {
  Package_Receipt_Match_Cache record(receipt);
  blueprint.Dispatch_Intrinsic_Reactions(record);
}

// Only bodies list reactions of their own.
std::vector<Reaction_Blueprint *> Game_Set_Reaction_Services::Blueprint_Reactions(
    const Manifestor_Blueprint &blueprint) const {
  std::vector<Reaction_Blueprint *> reactions;
  const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(&blueprint);
  if (physical == nullptr) {
    return reactions;
  }
  // The body lists its reactions as const, while callers want them mutable; looking each one up
  // again by id gets the registry's mutable pointer without a cast. The body's order is kept.
  for (const Reaction_Blueprint *const reaction : physical->Get_Individual_Reactions()) {
    reactions.push_back(Reaction_Blueprint::Registry.Find_By_Id(reaction->Get_Id()));
  }
  return reactions;
}

// The blueprint gives out its profile as const and the interface asks for a mutable one, hence the
// cast. The profile is the blueprint's, not one made for the caller, so it must not go to
// Delete_Profile.
Reaction_Profile_Blueprint *Game_Set_Reaction_Services::Intrinsic_Profile(const Manifestor_Blueprint &blueprint) const {
  return const_cast<Reaction_Profile_Blueprint *>(blueprint.Get_Intrinsic_Profile());
}

Reaction_Blueprint *Game_Set_Reaction_Services::Find_Reaction(const int32_t id) const {
  return Reaction_Blueprint::Registry.Find_By_Id(id);
}

Reaction_Blueprint *Game_Set_Reaction_Services::Find_Reaction_By_Name(const std::string &name) const {
  return Reaction_Blueprint::Registry.Find_By_Name(name);
}

int32_t Game_Set_Reaction_Services::Reaction_Id(const Reaction_Blueprint &reaction) const { return reaction.Get_Id(); }

const std::string &Game_Set_Reaction_Services::Reaction_Name(const Reaction_Blueprint &reaction) const {
  return reaction.Get_Name();
}

std::vector<Reaction_Blueprint *> Game_Set_Reaction_Services::All_Reactions() const {
  std::vector<Reaction_Blueprint *> all;
  auto iterator = Reaction_Blueprint::Registry.Begin();
  // A null from Get_Next ends the walk.
  while (Reaction_Blueprint *const reaction = Reaction_Blueprint::Registry.Get_Next(iterator)) {
    all.push_back(reaction);
  }
  // Names compare without regard to ASCII case: "arm" comes before "Zap", which plain byte order
  // would put first. The sort is stable, so names differing only in case, such as "Fire" and
  // "fire", stay in registry order.
  std::stable_sort(all.begin(), all.end(), [](const Reaction_Blueprint *a, const Reaction_Blueprint *b) {
    return To_Lower_Ascii(a->Get_Name()) < To_Lower_Ascii(b->Get_Name());
  });
  return all;
}

int32_t Game_Set_Reaction_Services::Find_Game_Event(const std::string &name) const {
  return Game_Set::Game_Events.Find(name, true);
}
