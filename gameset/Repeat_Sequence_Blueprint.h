#pragma once

#include "gameset/Guarded_Sequence_Action.h"

#include <cstdint>
#include <memory>
#include <string>

class Value_Determination_Blueprint;

// REPEAT_SEQUENCE "name" finder count: runs the named sequence for every
// found object, pass after pass, as many passes as the count rounded up,
// but never more than MAX_PASSES in one run. The finder is evaluated once,
// and not at all for a count of 0 or less.
class Repeat_Sequence_Blueprint : public Guarded_Sequence_Action {
 public:
  explicit Repeat_Sequence_Blueprint(Text_File_Parser &parser);
  ~Repeat_Sequence_Blueprint() override;

  void Execute(Server_Side_Object *context) override;
  const Value_Determination_Blueprint &Get_Count() const { return *count; }

  // The passes a count gives: rounded up, none for a count that is not
  // above 0 or not finite. Counted as a whole number because subtracting 1
  // from a large float count changes nothing.
  static uint64_t Pass_Count(float count);

  // The passes one run makes at most: a run all happens within one server
  // tick, and a count in the billions would hold the server there. A larger
  // count is cut to it, with one warning naming the line.
  static constexpr uint64_t MAX_PASSES = 10000;

 private:
  std::unique_ptr<Value_Determination_Blueprint> count;
  // The file, line number and text of the action's line, for the warning.
  std::string location;
  bool warnedOfCut = false;
};
