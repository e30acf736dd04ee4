#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <map>
#include <vector>

class Package_Receipt_Match_Cache;
class Package_Receipt_Trigger_Blueprint;
class Reaction_Blueprint;
struct Reaction_Modification;

// A set of reactions that objects react with: an entity blueprint's
// "Intrinsic" one, shared by its objects, or an object's "Individual" one.
// Its caches take a package straight from its events to the triggers that
// listen to them and on to their reactions, in blueprint-id order so that
// reactions run in the same order in every run.
class Reaction_Profile_Blueprint : public Named_Blueprint {
 public:
  explicit Reaction_Profile_Blueprint(const std::string &name) : Named_Blueprint(name) {}

  const char *Get_Type_Name() const override { return "Reaction Profile"; }

  // Adds the reaction unless the profile has it already. While the profile
  // dispatches, the change waits for the outermost dispatch to end.
  void Add_Reaction(Reaction_Blueprint *reaction);
  // Nothing when the profile lacks it; deferred like adding.
  void Remove_Reaction(Reaction_Blueprint *reaction);
  // Adds or removes the modification's reaction; other kinds change nothing.
  void Apply_Modification(const Reaction_Modification &modification);
  const std::vector<Reaction_Blueprint *> &Get_Reactions() const { return reactions; }

  // A profile whose reactions follow this one's in every dispatch.
  void Add_Nested_Profile(Reaction_Profile_Blueprint *profile) { nestedProfiles.push_back(profile); }

  // Runs, each once for the record, the reactions whose triggers match the
  // package: by the package's events in order, then by trigger id, then in
  // the order the reactions were added; then the nested profiles'. A profile
  // without reactions dispatches nothing, nested profiles included.
  void Dispatch_Package(Package_Receipt_Match_Cache &record);

  static inline Named_Blueprint_Mapper<Reaction_Profile_Blueprint> Registry;

 private:
  struct Trigger_Entry {
    const Package_Receipt_Trigger_Blueprint *trigger;
    std::vector<Reaction_Blueprint *> reactions;
  };

  void Drop_Caches();
  void Build_Caches();
  void Apply_Pending();

  std::vector<Reaction_Blueprint *> reactions;
  std::map<int32_t, std::vector<const Trigger_Entry *>> eventCache;
  // By the trigger's blueprint id.
  std::map<int32_t, Trigger_Entry> triggerCache;
  bool cachesValid = false;
  std::vector<Reaction_Profile_Blueprint *> nestedProfiles;
  std::vector<Reaction_Blueprint *> pendingAdditions;
  std::vector<Reaction_Blueprint *> pendingRemovals;
  bool dispatching = false;
};
