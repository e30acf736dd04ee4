/*
 * Collects the sub-finder's objects, works out how many to draw, and moves that many at random
 * from the candidates to the results. One template serves both sides.
 */
#include "gameset/Object_Finder_Random_Selection.h"

#include "core/Lcg_Random.h"
#include "gameset/Finder_Judging.h"
#include "gameset/Finder_Side.h"
#include "gameset/Value_Determination_Blueprint.h"

#include <iterator>
#include <vector>

Object_Finder_Random_Selection::Object_Finder_Random_Selection() = default;

Object_Finder_Random_Selection::~Object_Finder_Random_Selection() = default;

bool Object_Finder_Random_Selection::Parse(Text_File_Parser &parser) {
  // A count that does not read is not a parse failure here; it stays null, and Find then returns
  // false.
  count = Value_Determination_Blueprint::Create_From_Parser(parser);
  subFinderCount = 1;
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Random_Selection::Find_Server(Server_Side_Object &context,
                                                  Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Random_Selection::Find_Client(Client_Side_Object &context,
                                                  Client_Finder_Result_List &results) const {
  return Find(context, results);
}

void Object_Finder_Random_Selection::Collect_References(Definition_References &references) const {
  Object_Finder::Collect_References(references);
  if (count != nullptr) {
    count->Collect_References(references);
  }
}

template <typename Object>
bool Object_Finder_Random_Selection::Find(Object &context, std::list<Object *> &results) const {
  if (count == nullptr) {
    return false;
  }
  std::list<Object *> found;
  for (const auto &finder : Get_Sub_Finders()) {
    Find_On_Side(*finder, context, found);
  }
  std::vector<Object *> candidates(found.begin(), found.end());
  // Compared unsigned, so that a negative count takes every candidate.
  uint32_t draws = static_cast<uint32_t>(Finder_Judging::Count(count.get(), context));
  // Limits the draws to what is there. With 3 candidates, a count of 5 becomes 3, and so does -1,
  // which is 4294967295 when unsigned.
  if (draws > candidates.size()) {
    draws = static_cast<uint32_t>(candidates.size());
  }
  for (uint32_t i = 0; i < draws; ++i) {
    const float fraction = Global_Random.Next_Float();
    // Scales the fraction to the candidates still left: 0.5 over five gives 2.5, cut to index 2.
    // The fraction must stay below one, or the index would fall past the end.
    const size_t drawn = static_cast<size_t>(fraction * static_cast<float>(candidates.size()));
    results.push_back(candidates[drawn]);
    // Removing the drawn object prevents a second draw of it and keeps the others in order.
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(drawn));
  }
  return draws > 0;
}
