/*
 * Reads one line saying how many workers do which order on which targets, and turns it into
 * records of order, targets and count. Assign takes its workers out of a remaining number that the
 * caller passes from line to line, so earlier lines are served first. Count never returns more
 * than that number. Read must have returned true before Assign is called, because Assign and Count
 * use the value and the finder without checking them.
 */
#include "ai/Worker_Assignment_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Order_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "clientserver/Server_Spatial.h"
#include "players/Server_Settlement.h"

#include <algorithm>
#include <cmath>

Worker_Assignment_Blueprint::Worker_Assignment_Blueprint() = default;

const char *Worker_Assignment_Blueprint::Count_Mode_Word(const Count_Mode mode) {
  switch (mode) {
    case INDIVIDUALS:
      return "INDIVIDUALS";
    case FRACTION_UP:
      return "FRACTION_UP";
    case FRACTION_DOWN:
      return "FRACTION_DOWN";
    case REMAINING_WORKERS:
      return "REMAINING_WORKERS";
  }
  return "";
}

const char *Worker_Assignment_Blueprint::Distribution_Word(const Distribution distribution) {
  switch (distribution) {
    case PER:
      return "PER";
    case BETWEEN:
      return "BETWEEN";
    case AUTO_IDENTIFY:
      return "AUTO_IDENTIFY";
  }
  return "";
}

Worker_Assignment_Blueprint::~Worker_Assignment_Blueprint() = default;

// The parts are read in the order of the line: count mode, value, order name, distribution,
// finder. On failure the error text is set, and fields read before it keep their values.
bool Worker_Assignment_Blueprint::Read(Text_File_Parser &parser, std::string &error) {
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_INDIVIDUALS:
      countMode = INDIVIDUALS;
      break;
    case GSK_FRACTION_UP:
      countMode = FRACTION_UP;
      break;
    case GSK_FRACTION_DOWN:
      countMode = FRACTION_DOWN;
      break;
    case GSK_REMAINING_WORKERS:
      countMode = REMAINING_WORKERS;
      break;
    default:
      error = "no count mode (INDIVIDUALS, FRACTION_UP, FRACTION_DOWN or REMAINING_WORKERS)";
      return false;
  }
  // REMAINING_WORKERS has no value on its line, so the order name comes next. The value stays
  // null, and Count returns before it would use it.
  if (countMode != REMAINING_WORKERS) {
    countValue = Value_Determination_Blueprint::Create_From_Parser(parser);
    if (countValue == nullptr) {
      error = "no value for the number of workers";
      return false;
    }
  }
  std::string orderName;
  parser.Read_Quoted_String(orderName, CONSUME);
  order = Order_Blueprint::Registry.Find_By_Name(orderName);
  if (order == nullptr) {
    error = "no order named \"" + orderName + "\"";
    return false;
  }
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_PER:
      distribution = PER;
      break;
    case GSK_BETWEEN:
      distribution = BETWEEN;
      break;
    case GSK_AUTO_IDENTIFY:
      distribution = AUTO_IDENTIFY;
      // No finder follows this word. Assign handles this distribution before it reaches the
      // finder, which stays null.
      return true;
    default:
      error = "no distribution (PER, BETWEEN or AUTO_IDENTIFY)";
      return false;
  }
  targetFinder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (targetFinder == nullptr) {
    error = "no finder of the targets";
    return false;
  }
  return true;
}

namespace {

// A count read from the game set is an outside number: NaN counts nothing
// and no line asks for more workers than MAX_WORKERS.
float Clamped_Count(const float value, const std::string &blockName) {
  // This test has to come first: comparisons with NaN are false, so it would pass both the upper
  // limit and std::max and reach the conversion to an integer.
  if (std::isnan(value)) {
    Diagnostic_Trace("Warning: work order \"%s\": the number of workers is not a number; counted as 0.\n",
                     blockName.c_str());
    return 0.0f;
  }
  // The cut also catches infinity and keeps the later conversion to int32_t in range.
  if (value > static_cast<float>(Worker_Assignment_Blueprint::MAX_WORKERS)) {
    Diagnostic_Trace("Warning: work order \"%s\": %g workers asked for; cut to %d.\n", blockName.c_str(),
                     static_cast<double>(value), Worker_Assignment_Blueprint::MAX_WORKERS);
    return static_cast<float>(Worker_Assignment_Blueprint::MAX_WORKERS);
  }
  return std::max(value, 0.0f);
}

// The spatial objects the finder finds from the settlement, each once, by
// network id.
std::vector<Server_Side_Object *> Find_Targets(const Object_Finder_Blueprint &finder, Server_Settlement &settlement) {
  Server_Finder_Result_List found;
  finder.Find_Server(settlement, found);
  std::vector<Server_Side_Object *> targets;
  for (Server_Side_Object *const object : found) {
    void *part = nullptr;
    if (object != nullptr && object->Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
      targets.push_back(object);
    }
  }
  // Sorting puts repeats of an object side by side, as std::unique needs, and makes the order of
  // targets independent of the finder's.
  std::sort(targets.begin(), targets.end(), [](const Server_Side_Object *a, const Server_Side_Object *b) {
    return a->Network_Id() < b->Network_Id();
  });
  targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
  return targets;
}

}  // namespace

int32_t Worker_Assignment_Blueprint::Count(const int32_t remaining, Server_Settlement &settlement,
                                           const std::string &blockName) const {
  if (countMode == REMAINING_WORKERS) {
    return remaining;
  }
  const float value = Clamped_Count(countValue->Evaluate_Server(settlement), blockName);
  if (countMode == INDIVIDUALS) {
    // The conversion drops the fraction: 2.7 asks for 2 workers and 0.9 for none. With 2 workers
    // remaining, a value of 5 gives 2.
    return std::min(static_cast<int32_t>(value), remaining);
  }
  // A fraction above 1, such as 1.5, would ask for more workers than remain, so it takes them all.
  // From here on the value is at most 1, and rounding up cannot exceed the remaining number
  // either.
  if (value > 1.0f) {
    return remaining;
  }
  // A fraction of 0 or less was clamped to 0 and asks for nobody. The share
  // is taken of the fraction as a 32-bit float, multiplied in double: 0.3
  // of 10 workers is a little over 3 and rounds up to 4, and 0.7 of 10 a
  // little under 7 and rounds down to 6.
  const double share = static_cast<double>(remaining) * static_cast<double>(value);
  return static_cast<int32_t>(countMode == FRACTION_UP ? std::ceil(share) : std::trunc(share));
}

void Worker_Assignment_Blueprint::Assign(int32_t &remaining, Server_Settlement &settlement,
                                         std::vector<Record> &records, const std::string &blockName) const {
  int32_t count = Count(remaining, settlement, blockName);
  if (count <= 0) {
    return;
  }
  if (distribution == AUTO_IDENTIFY) {
    // The empty target list marks workers who get the order without a target.
    records.push_back({order, {}, count});
    // Workers sent to find their own work leave none for the later lines.
    remaining = 0;
    return;
  }
  std::vector<Server_Side_Object *> targets = Find_Targets(*targetFinder, settlement);
  // Without targets the line takes nobody, and its workers stay available to later lines.
  if (targets.empty()) {
    return;
  }
  if (distribution == BETWEEN) {
    // One record holds all targets, so the count is shared: 5 workers between 2 targets make one
    // record with a count of 5, not 10 workers.
    records.push_back({order, std::move(targets), count});
    remaining -= count;
    return;
  }
  // The count holds for each target, in network id order, until the workers run out. With 3 per
  // target, 7 remaining and three targets, the records get 3, 3 and 1. A fraction is taken only
  // once, before the first target: half of 10 gives 5 to the first, 5 to the second and no record
  // to a third.
  for (Server_Side_Object *const target : targets) {
    if (remaining <= 0) {
      break;
    }
    count = std::min(count, remaining);
    records.push_back({order, {target}, count});
    remaining -= count;
  }
}
