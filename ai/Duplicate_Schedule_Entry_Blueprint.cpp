#include "ai/Duplicate_Schedule_Entry_Blueprint.h"

#include "ai/Schedule_Blueprint.h"
#include "ai/Schedule_Entry.h"
#include "ai/Schedule_Entry_Blueprint.h"
#include "ai/Settlement_Schedule.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "players/Server_Settlement.h"

#include <cmath>
#include <cstdio>

namespace {

// The count a value stands for: truncated towards zero and kept within
// 0..MAX_COUNT. A value that is not a number, or one past the maximum, is
// told about, naming the schedule's block: a game set that asks for a
// billion entries has a mistake in it.
int32_t Entry_Count(const float value, const Settlement_Schedule &schedule) {
  const Schedule_Blueprint *const blueprint = schedule.Get_Blueprint();
  const std::string block = blueprint != nullptr ? blueprint->Get_Name() : std::string();
  if (std::isnan(value)) {
    std::fprintf(stderr, "quellvane: warning: schedule \"%s\": an entry count that is not a number counts 0\n",
                 block.c_str());
    return 0;
  }
  if (value >= static_cast<float>(Duplicate_Schedule_Entry_Blueprint::MAX_COUNT + 1)) {
    std::fprintf(stderr, "quellvane: warning: schedule \"%s\": an entry count of %g is cut down to %d\n", block.c_str(),
                 static_cast<double>(value), Duplicate_Schedule_Entry_Blueprint::MAX_COUNT);
    return Duplicate_Schedule_Entry_Blueprint::MAX_COUNT;
  }
  if (value < 1.0F) {
    return 0;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

Duplicate_Schedule_Entry_Blueprint::Duplicate_Schedule_Entry_Blueprint(
    const int32_t keyword, const Schedule_Entry_Blueprint &shared, std::unique_ptr<Value_Determination_Blueprint> count)
    : keyword(keyword), shared(shared), count(std::move(count)) {}

Duplicate_Schedule_Entry_Blueprint::~Duplicate_Schedule_Entry_Blueprint() = default;

void Duplicate_Schedule_Entry_Blueprint::Add_Entries(Server_Settlement &settlement, Settlement_Schedule &schedule,
                                                     std::vector<std::unique_ptr<Schedule_Entry>> &entries) const {
  const int32_t made = Entry_Count(count->Evaluate_Server(settlement), schedule);
  for (int32_t index = 0; index < made; ++index) {
    entries.push_back(shared.Create_Entry(schedule));
  }
}

std::string Duplicate_Schedule_Entry_Blueprint::Describe() const {
  return std::string(Game_Set_Keyword_Table().Get_Text(keyword)) + " \"" + shared.Target_Name() + "\" " +
         count->Describe();
}
