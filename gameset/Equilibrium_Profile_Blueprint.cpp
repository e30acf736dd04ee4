/*
 * Records which blueprints to replace first and which not at all, then answers queries about them.
 * Parse_Keyword fills two separate maps keyed by blueprint id, so one blueprint may stand in both;
 * May_Replace consults only the one and Get_Priority only the other, and a caller needs both
 * answers.
 */
#include "gameset/Equilibrium_Profile_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <algorithm>

namespace {

// Without a current game set this gives null, which the callers treat like a reference that names
// nothing.
const Blueprint *Read_Reference(Text_File_Parser &parser) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Parse_Blueprint_Reference(parser) : nullptr;
}

}  // namespace

bool Equilibrium_Profile_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_REPLACE_AS_PRIORITY: {
      const Blueprint *const blueprint = Read_Reference(parser);
      // A second line for the same blueprint keeps its first rank.
      if (blueprint != nullptr && priorities.emplace(blueprint->Get_Id(), Ranked_Blueprint{blueprint, nextPriority}).second) {
        // Advances only after a real insertion, so ranks have no gaps: lines A, B, A, C give A
        // 3478682, B 3478683 and C 3478684.
        ++nextPriority;
      }
      return true;
    }
    case GSK_DO_NOT_REPLACE: {
      const Blueprint *const blueprint = Read_Reference(parser);
      if (blueprint != nullptr) {
        neverReplaced.emplace(blueprint->Get_Id(), blueprint);
      }
      return true;
    }
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

bool Equilibrium_Profile_Blueprint::May_Replace(const Blueprint *blueprint) const {
  return blueprint == nullptr || neverReplaced.count(blueprint->Get_Id()) == 0;
}

int32_t Equilibrium_Profile_Blueprint::Get_Priority(const Blueprint *blueprint) const {
  if (blueprint == nullptr) {
    return 0;
  }
  const auto found = priorities.find(blueprint->Get_Id());
  return found == priorities.end() ? 0 : found->second.priority;
}

std::vector<Equilibrium_Profile_Blueprint::Ranked_Blueprint> Equilibrium_Profile_Blueprint::Get_Ranked_Blueprints() const {
  std::vector<Ranked_Blueprint> ranked;
  ranked.reserve(priorities.size());
  for (const auto &[id, entry] : priorities) {
    ranked.push_back(entry);
  }
  // The map iterates by id, so the listing order has to be restored from the priorities; these are
  // distinct, so the sort has just one possible result.
  std::sort(ranked.begin(), ranked.end(),
            [](const Ranked_Blueprint &a, const Ranked_Blueprint &b) { return a.priority < b.priority; });
  return ranked;
}

std::vector<const Blueprint *> Equilibrium_Profile_Blueprint::Get_Never_Replaced() const {
  std::vector<const Blueprint *> listed;
  listed.reserve(neverReplaced.size());
  for (const auto &[id, blueprint] : neverReplaced) {
    listed.push_back(blueprint);
  }
  return listed;
}
