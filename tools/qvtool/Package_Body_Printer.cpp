/*
 * Writes a package blueprint's content to standard output, one line for all its events and then
 * one for each change. Numbers stored in the blueprint are turned into names through the game
 * set's registries, so the game set must be loaded. Amounts, reactions and the related party may
 * be absent: the first two then print a dash, the last prints no line.
 */
#include "tools/qvtool/Package_Body_Printer.h"

#include "clientserver/Item_Change.h"
#include "clientserver/Package.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Item_Modification_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Package_Blueprint.h"
#include "gameset/Reaction_Blueprint.h"
#include "gameset/Reaction_Modification_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Game-set text is ANSI; the terminal takes UTF-8.
std::string Package_Shown(const std::string &ansi) { return Wide_To_Utf8(Ansi_To_Wide(ansi)); }

// Any value outside the three named cases prints as REPLACE, unknown ones included.
const char *Operation_Name(const int32_t operation) {
  switch (operation) {
    case Item_Change::REDUCE:
      return "REDUCE";
    case Item_Change::INCREASE:
      return "INCREASE";
    case Item_Change::SCALE:
      return "SCALE";
    default:
      return "REPLACE";
  }
}

}  // namespace

void Print_Package_Body(const Blueprint &blueprint) {
  const auto *const package = dynamic_cast<const Package_Blueprint *>(&blueprint);
  if (package == nullptr) {
    return;
  }
  // The label and the line end are printed even for a package without events.
  std::printf("    events:");
  for (const int32_t gameEvent : package->Get_Events()) {
    std::printf(" \"%s\"", Package_Shown(Game_Set::Game_Events.Get(gameEvent)).c_str());
  }
  std::printf("\n");
  for (const std::unique_ptr<Item_Modification_Blueprint> &change : package->Get_Item_Modifications()) {
    const Value_Determination_Blueprint *const amount = change->Get_Amount();
    std::printf("    item %s \"%s\" %s\n", Operation_Name(change->Get_Operation()),
                Package_Shown(Item_Declaration_Registry::Get_Item_Name(change->Get_Item())).c_str(),
                amount == nullptr ? "-" : Package_Shown(amount->Describe()).c_str());
  }
  for (const std::unique_ptr<Reaction_Modification_Blueprint> &change : package->Get_Reaction_Modifications()) {
    const Reaction_Blueprint *const reaction = change->Get_Reaction();
    // The quotes go around a real name alone, which keeps the dash for a missing reaction apart
    // from a reaction named "-". Any kind but REMOVE prints as ADD.
    std::printf("    reaction %s %s\n", change->Get_Kind() == Reaction_Modification::REMOVE ? "REMOVE" : "ADD",
                reaction == nullptr ? "-" : ("\"" + Package_Shown(reaction->Get_Name()) + "\"").c_str());
  }
  if (const Object_Finder_Blueprint *const relatedParty = package->Get_Related_Party_Finder()) {
    std::printf("    related party \"%s\"\n", Package_Shown(relatedParty->Get_Name()).c_str());
  }
}
