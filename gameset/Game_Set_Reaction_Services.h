/*
 * Declares an adapter without fields whose methods are all const, so one instance can serve any
 * number of callers. Profiles are changed through the reference passed in, never through the
 * adapter itself.
 */
#pragma once

#include "clientserver/Reaction_Services.h"

// The reactions and game events of the loaded game set, for the object
// bases.
class Game_Set_Reaction_Services : public Reaction_Services {
 public:
  // The caller owns the result and ends it with Delete_Profile.
  Reaction_Profile_Blueprint *Create_Individual_Profile() const override;
  void Delete_Profile(Reaction_Profile_Blueprint *profile) const override;
  void Add_Reaction(Reaction_Profile_Blueprint &profile, Reaction_Blueprint *reaction) const override;
  void Remove_Reaction(Reaction_Profile_Blueprint &profile, Reaction_Blueprint *reaction) const override;
  // A reference, not a copy: copy the list before adding or removing reactions while walking it.
  const std::vector<Reaction_Blueprint *> &Reactions_Of(const Reaction_Profile_Blueprint &profile) const override;
  void Dispatch_Package(Reaction_Profile_Blueprint &profile, Package_Receipt &receipt) const override;
  void Dispatch_Intrinsic_Reactions(const Manifestor_Blueprint &blueprint, Package_Receipt &receipt) const override;
  // Empty for a blueprint that is not a Physical_Object_Blueprint.
  std::vector<Reaction_Blueprint *> Blueprint_Reactions(const Manifestor_Blueprint &blueprint) const override;
  Reaction_Profile_Blueprint *Intrinsic_Profile(const Manifestor_Blueprint &blueprint) const override;
  Reaction_Blueprint *Find_Reaction(int32_t id) const override;
  Reaction_Blueprint *Find_Reaction_By_Name(const std::string &name) const override;
  int32_t Reaction_Id(const Reaction_Blueprint &reaction) const override;
  const std::string &Reaction_Name(const Reaction_Blueprint &reaction) const override;
  // A new list, sorted by name.
  std::vector<Reaction_Blueprint *> All_Reactions() const override;
  int32_t Find_Game_Event(const std::string &name) const override;
};
