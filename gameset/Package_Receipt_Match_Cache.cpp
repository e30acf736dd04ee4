/*
 * Answers triggers and runs reactions for one delivery, keeping its memory in the receipt rather
 * than in itself, so separate caches over one receipt share their results.
 */
#include "gameset/Package_Receipt_Match_Cache.h"

#include "clientserver/Package_Receipt.h"
#include "gameset/Package_Receipt_Trigger_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"

#include <algorithm>

Package &Package_Receipt_Match_Cache::Get_Package() const { return receipt.Get_Package(); }

Server_Side_Object &Package_Receipt_Match_Cache::Receiver() const { return receipt.Receiver(); }

bool Package_Receipt_Match_Cache::Matches(const Package_Receipt_Trigger_Blueprint &trigger) {
  // The insertion succeeds only for a trigger id not seen before; otherwise the stored answer is
  // returned untested.
  const auto [entry, first] = receipt.Trigger_Answers().try_emplace(trigger.Get_Id(), false);
  if (first) {
    entry->second = trigger.Matches_Server(receipt.Get_Package(), receipt.Receiver());
  }
  return entry->second;
}

void Package_Receipt_Match_Cache::Run_Reaction_Once(Reaction_Blueprint &reaction) {
  std::vector<int32_t> &run = receipt.Reactions_Run();
  if (std::find(run.begin(), run.end(), reaction.Get_Id()) != run.end()) {
    return;
  }
  // Recorded before running, so a reaction that leads back here with the same receipt does not
  // start again.
  run.push_back(reaction.Get_Id());
  reaction.Run(receipt.Receiver());
}
