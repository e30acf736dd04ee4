/*
 * Grades the sub-finder's objects by an equation and appends the best ones, one per round. Each
 * round scans all grades for the best and then resets that grade to the start value, which takes
 * the object out of the running. Grading is skipped when the count covers all the objects found.
 */
#include "gameset/Object_Finder_Grade_Select.h"

#include "core/Text_File_Parser.h"
#include "gameset/Finder_Judging.h"
#include "gameset/Finder_Side.h"
#include "gameset/Game_Set_Keyword_Table.h"

#include <limits>
#include <vector>

Object_Finder_Grade_Select::Object_Finder_Grade_Select() : startGrade(std::numeric_limits<float>::max()) {}

Object_Finder_Grade_Select::~Object_Finder_Grade_Select() = default;

bool Object_Finder_Grade_Select::Parse(Text_File_Parser &parser) {
  const int32_t order = parser.Read_Keyword(CONSUME);
  if (order != GSK_BY_HIGHEST && order != GSK_BY_LOWEST) {
    return false;
  }
  byLowest = order == GSK_BY_LOWEST;
  // The start grade is the worst possible one for the chosen order, so that ordinary grades beat
  // it.
  startGrade = byLowest ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
  return Parse_Equation_Count_And_Sub_Finder(parser);
}

bool Object_Finder_Grade_Select::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  return Find(context, results);
}

bool Object_Finder_Grade_Select::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  return Find(context, results);
}

int64_t Object_Finder_Grade_Select::Best(const std::vector<float> &grades) const {
  int64_t best = -1;
  float bestGrade = startGrade;
  for (size_t i = 0; i < grades.size(); ++i) {
    // The strict comparison keeps the earlier of equal grades: by highest, 3, 7, 7 gives index 1
    // and, once that is reset, index 2. A grade equal to the start grade, or one that is not a
    // number, never wins.
    if (byLowest ? grades[i] < bestGrade : grades[i] > bestGrade) {
      bestGrade = grades[i];
      best = static_cast<int64_t>(i);
    }
  }
  return best;
}

template <typename Object>
bool Object_Finder_Grade_Select::Find(Object &context, std::list<Object *> &results) const {
  std::list<Object *> found;
  Find_Sub_Finders_On_Side(*this, context, found);
  if (found.empty()) {
    return false;
  }
  // Evaluated once, against the finder's context and not against each candidate.
  const int32_t wanted = Finder_Judging::Count(count.get(), context);
  // Compared unsigned, so that a negative count takes every candidate.
  if (wanted != 0 && found.size() <= static_cast<uint32_t>(wanted)) {
    results.insert(results.end(), found.begin(), found.end());
    return true;
  }
  // Copied to a vector so that an index from Best picks out both the grade and its object.
  const std::vector<Object *> candidates(found.begin(), found.end());
  std::vector<float> grades;
  grades.reserve(candidates.size());
  for (Object *const candidate : candidates) {
    grades.push_back(Finder_Judging::Grade(*equation, context, *candidate));
  }
  // A count other than 0 is smaller than the number of candidates here, as larger ones have
  // returned above.
  const size_t rounds = wanted == 0 ? candidates.size() : static_cast<uint32_t>(wanted);
  bool taken = false;
  for (size_t round = 0; round < rounds; ++round) {
    const int64_t best = Best(grades);
    // No grade beats the start grade any more, so fewer objects than the count may be appended.
    if (best < 0) {
      break;
    }
    results.push_back(candidates[static_cast<size_t>(best)]);
    // At the start grade it can never be the best again.
    grades[static_cast<size_t>(best)] = startGrade;
    taken = true;
  }
  return taken;
}
