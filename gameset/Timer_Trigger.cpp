#include "gameset/Timer_Trigger.h"

#include "clientserver/Time_Manager.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Timer_Trigger_Blueprint.h"

#include <cmath>
#include <limits>

namespace {

float Now_Seconds() { return Time_Manager::Server_Clock().Current_Time(); }

}  // namespace

Timer_Trigger::Timer_Trigger(const Timer_Trigger_Blueprint &blueprint, Server_Side_Object &object)
    : blueprint(blueprint), period(blueprint.Evaluate_Period(object)), referenceTime(Now_Seconds()) {}

bool Timer_Trigger::Allows_Interruption(Server_Side_Object &, bool &) const {
  return blueprint.Is_Interruptible() || Now_Seconds() - referenceTime >= period;
}

bool Timer_Trigger::Test_And_Fire(Server_Side_Object &object) {
  const float now = Now_Seconds();
  // Both times are finite (a save's are checked as they are read), and so
  // is their difference.
  float elapsed = now - referenceTime;
  if (!(elapsed > period)) {
    return false;
  }
  int32_t fired = 0;
  do {
    blueprint.Fire(object);
    ++fired;
    const float left = elapsed - period;
    if (!(left < elapsed)) {
      // The period is too small against the elapsed time to count it down.
      referenceTime = now;
      return true;
    }
    elapsed = left;
    period = blueprint.Evaluate_Period(object);
  } while (elapsed > period && fired < MOST_FIRINGS_PER_TEST);
  // A long stall (or a tiny period) must not hold the server in one test:
  // past the cap the periods still owed are dropped.
  referenceTime = elapsed > period ? now : now - elapsed;
  return true;
}

// A test fires once now - reference > period. Rounding to nearest is
// monotonic and the period is a float, so the test stays quiet while the
// exact sum is not passed; the sum is taken in double and stepped down
// twice in float so that no rounding of it lies late.
float Timer_Trigger::Quiet_Until() const {
  const float sum = static_cast<float>(static_cast<double>(referenceTime) + static_cast<double>(period));
  const float lowest = -std::numeric_limits<float>::infinity();
  return std::nextafter(std::nextafter(sum, lowest), lowest);
}

bool Timer_Trigger::Write_State(Text_File_Writer &writer) const {
  writer.Write_Indented_Keyword(PERIOD, NO_LINE_END);
  writer.Write_Float(period, LINE_END);
  writer.Write_Indented_Keyword(REFERENCE_TIME, NO_LINE_END);
  writer.Write_Float(referenceTime, LINE_END);
  return true;
}

// A saved value the timer could not count with is taken as a fresh start.
bool Timer_Trigger::Read_State(Text_File_Parser &parser) {
  float value = 0.0f;
  switch (parser.Get_Keyword()) {
    case PERIOD:
      parser.Read_Float(value, CONSUME);
      period = value > 0.0f && std::isfinite(value) ? value : 1.0f;
      break;
    case REFERENCE_TIME: {
      parser.Read_Float(value, CONSUME);
      const float now = Now_Seconds();
      referenceTime = std::isfinite(value) && value <= now ? value : now;
      break;
    }
    default:
      break;
  }
  return true;
}
