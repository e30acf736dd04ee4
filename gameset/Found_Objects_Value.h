#pragma once

#include "gameset/Object_Finder_Blueprint.h"

#include <cstdint>
#include <limits>
#include <string>

class Client_Side_Object;
class Server_Side_Object;

// How a value of found objects combines them: the first object alone, or
// every object found, duplicates included.
enum class Value_Aggregate : int32_t { SINGLE, AVERAGE, TOTAL, MAXIMUM, MINIMUM };

// The prefix of the aggregate's keyword: "", "AVERAGE_", "TOTAL_", "MAX_"
// or "MIN_".
const char *Aggregate_Prefix(Value_Aggregate aggregate);

inline bool Find_For_Value(const Object_Finder_Blueprint &finder, Server_Side_Object &context,
                           Server_Finder_Result_List &results) {
  return finder.Find_Server(context, results);
}
inline bool Find_For_Value(const Object_Finder_Blueprint &finder, Client_Side_Object &context,
                           Client_Finder_Result_List &results) {
  return finder.Find_Client(context, results);
}

// The value of what the finder finds from the context. Contribution (object,
// value) answers false for an object that lacks the part it reads: alone it
// then gives 0; among others it adds nothing but still counts towards an
// average. An extreme that nothing contributed to stays at its starting
// bound. Nothing found gives 0.
template <typename Result_List, typename Object, typename Contribution>
float Value_Of_Found_Objects(const Object_Finder_Blueprint &finder, Object &context, const Value_Aggregate aggregate,
                             const Contribution &contribution) {
  Result_List results;
  if (!Find_For_Value(finder, context, results) || results.empty()) {
    return 0.0f;
  }
  float value = 0.0f;
  if (aggregate == Value_Aggregate::SINGLE) {
    return contribution(*results.front(), value) ? value : 0.0f;
  }
  float sum = 0.0f;
  float maximum = -std::numeric_limits<float>::max();
  float minimum = std::numeric_limits<float>::max();
  for (auto *const object : results) {
    if (!contribution(*object, value)) {
      continue;
    }
    sum += value;
    if (value > maximum) {
      maximum = value;
    }
    if (value < minimum) {
      minimum = value;
    }
  }
  switch (aggregate) {
    case Value_Aggregate::AVERAGE:
      return sum / static_cast<float>(results.size());
    case Value_Aggregate::TOTAL:
      return sum;
    case Value_Aggregate::MAXIMUM:
      return maximum;
    case Value_Aggregate::MINIMUM:
      return minimum;
    case Value_Aggregate::SINGLE:
      break;
  }
  return 0.0f;
}
