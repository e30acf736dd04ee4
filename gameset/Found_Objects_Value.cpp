/*
 * Gives the text that goes before a value's keyword; SINGLE and a number outside the enum both
 * give an empty string.
 */
#include "gameset/Found_Objects_Value.h"

const char *Aggregate_Prefix(const Value_Aggregate aggregate) {
  switch (aggregate) {
    case Value_Aggregate::AVERAGE:
      return "AVERAGE_";
    case Value_Aggregate::TOTAL:
      return "TOTAL_";
    case Value_Aggregate::MAXIMUM:
      return "MAX_";
    case Value_Aggregate::MINIMUM:
      return "MIN_";
    case Value_Aggregate::SINGLE:
      break;
  }
  return "";
}
