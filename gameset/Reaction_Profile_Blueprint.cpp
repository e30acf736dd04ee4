/*
 * Keeps an ordered list of reactions and runs those whose triggers match a package.
 * Dispatch_Package builds two lookup maps when they are not valid, and a change to the list drops
 * them. Changes asked for while this profile dispatches are queued and applied when its outermost
 * dispatch ends, so the loops don't have the list or maps change under them.
 */
#include "gameset/Reaction_Profile_Blueprint.h"

#include "clientserver/Package.h"
#include "gameset/Package_Receipt_Match_Cache.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"

#include <algorithm>
#include <utility>

void Reaction_Profile_Blueprint::Add_Reaction(Reaction_Blueprint *reaction) {
  if (std::find(reactions.begin(), reactions.end(), reaction) != reactions.end()) {
    return;
  }
  if (dispatching) {
    pendingAdditions.push_back(reaction);
    return;
  }
  Drop_Caches();
  reactions.push_back(reaction);
}

void Reaction_Profile_Blueprint::Remove_Reaction(Reaction_Blueprint *reaction) {
  const auto found = std::find(reactions.begin(), reactions.end(), reaction);
  if (found == reactions.end()) {
    return;
  }
  if (dispatching) {
    pendingRemovals.push_back(reaction);
    return;
  }
  Drop_Caches();
  reactions.erase(found);
}

void Reaction_Profile_Blueprint::Apply_Modification(const Reaction_Modification &modification) {
  if (modification.kind == Reaction_Modification::ADD) {
    Add_Reaction(modification.reaction);
  } else if (modification.kind == Reaction_Modification::REMOVE) {
    Remove_Reaction(modification.reaction);
  }
}

// eventCache holds pointers into triggerCache, so the two are emptied together; clearing only
// triggerCache would leave those pointers dangling.
void Reaction_Profile_Blueprint::Drop_Caches() {
  if (cachesValid) {
    eventCache.clear();
    triggerCache.clear();
    cachesValid = false;
  }
}

void Reaction_Profile_Blueprint::Build_Caches() {
  for (Reaction_Blueprint *const reaction : reactions) {
    for (Package_Receipt_Trigger_Blueprint *trigger = reaction->First_Trigger(); trigger != nullptr;
         trigger = reaction->Next_Trigger()) {
      // An entry already there is kept, so two reactions listening to trigger 7 share one entry
      // that holds both, in list order.
      Trigger_Entry &entry = triggerCache.try_emplace(trigger->Get_Id(), Trigger_Entry{trigger, {}}).first->second;
      entry.reactions.push_back(reaction);
    }
  }
  for (const auto &[id, entry] : triggerCache) {
    for (const int32_t gameEvent : entry.trigger->Get_Game_Events()) {
      // Map nodes don't move, so the entry's address holds until the caches are dropped.
      eventCache[gameEvent].push_back(&entry);
    }
  }
}

void Reaction_Profile_Blueprint::Dispatch_Package(Package_Receipt_Match_Cache &record) {
  // Remembers whether this profile was already dispatching: when a reaction leads back here, the
  // inner call gets true and leaves the queued changes to the outer one.
  const bool nested = std::exchange(dispatching, true);
  if (!cachesValid) {
    cachesValid = true;
    if (!reactions.empty()) {
      Build_Caches();
    }
  }
  if (!reactions.empty()) {
    // The caches are read in place: while dispatching, changes to the
    // reactions wait, so nothing here is rebuilt under the loops.
    for (const int32_t gameEvent : record.Get_Package().Events()) {
      const auto listening = eventCache.find(gameEvent);
      if (listening == eventCache.end()) {
        continue;
      }
      for (const Trigger_Entry *const entry : listening->second) {
        if (record.Matches(*entry->trigger)) {
          for (Reaction_Blueprint *const reaction : entry->reactions) {
            record.Run_Reaction_Once(*reaction);
          }
        }
      }
    }
    for (Reaction_Profile_Blueprint *const profile : nestedProfiles) {
      profile->Dispatch_Package(record);
    }
  }
  if (nested) {
    return;
  }
  dispatching = false;
  Apply_Pending();
}

void Reaction_Profile_Blueprint::Apply_Pending() {
  // The flag is down by now, so Add_Reaction changes the list directly; a reaction queued twice is
  // added once, as the second call finds it present.
  for (Reaction_Blueprint *const reaction : std::exchange(pendingAdditions, {})) {
    Add_Reaction(reaction);
  }
  for (Reaction_Blueprint *const reaction : std::exchange(pendingRemovals, {})) {
    Remove_Reaction(reaction);
  }
}
