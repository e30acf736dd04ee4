#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Manifestor_Blueprint;
class Package_Receipt;
class Reaction_Blueprint;
class Reaction_Profile_Blueprint;

// What the object bases need of the game set's reactions: the individual
// profile an object owns, the reaction registry by id and by name, and the
// game events by name. The game set provides the implementation and
// installs it; without one no object has reactions and no event has a name.
class Reaction_Services {
 public:
  virtual ~Reaction_Services() = default;

  // A new empty profile named "Individual", owned by the caller until it
  // hands it to Delete_Profile.
  virtual Reaction_Profile_Blueprint *Create_Individual_Profile() const = 0;
  virtual void Delete_Profile(Reaction_Profile_Blueprint *profile) const = 0;
  // Adding ignores a reaction the profile holds; both ignore null.
  virtual void Add_Reaction(Reaction_Profile_Blueprint &profile, Reaction_Blueprint *reaction) const = 0;
  virtual void Remove_Reaction(Reaction_Profile_Blueprint &profile, Reaction_Blueprint *reaction) const = 0;
  virtual const std::vector<Reaction_Blueprint *> &Reactions_Of(const Reaction_Profile_Blueprint &profile) const = 0;
  // Runs the reactions of the profile that listen to the package's events.
  virtual void Dispatch_Package(Reaction_Profile_Blueprint &profile, Package_Receipt &receipt) const = 0;
  // Runs the reactions of the blueprint's "Intrinsic" profile with the same
  // receipt; nothing when it has none.
  virtual void Dispatch_Intrinsic_Reactions(const Manifestor_Blueprint &blueprint, Package_Receipt &receipt) const = 0;
  // The reactions each object of the blueprint takes as its own when it is
  // made, in the blueprint's order.
  virtual std::vector<Reaction_Blueprint *> Blueprint_Reactions(const Manifestor_Blueprint &blueprint) const = 0;
  // The blueprint's "Intrinsic" profile; null when it has none.
  virtual Reaction_Profile_Blueprint *Intrinsic_Profile(const Manifestor_Blueprint &blueprint) const = 0;

  // Null when no reaction has the id or the name (compared without case).
  virtual Reaction_Blueprint *Find_Reaction(int32_t id) const = 0;
  virtual Reaction_Blueprint *Find_Reaction_By_Name(const std::string &name) const = 0;
  virtual int32_t Reaction_Id(const Reaction_Blueprint &reaction) const = 0;
  virtual const std::string &Reaction_Name(const Reaction_Blueprint &reaction) const = 0;
  // Every reaction of the game set in the order of their lower-cased names.
  virtual std::vector<Reaction_Blueprint *> All_Reactions() const = 0;
  // The index of the game event of exactly that name; -1 when none.
  virtual int32_t Find_Game_Event(const std::string &name) const = 0;

  // Not owned; null removes them.
  static void Install(const Reaction_Services *services);
  static const Reaction_Services *Installed();
};
