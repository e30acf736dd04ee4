#pragma once

#include "gameset/Diagnostic_Action_Blueprint.h"

#include <memory>

class Value_Determination_Blueprint;

// TRACE_VALUE "text" value: stays in its script when the value does not
// read.
class Trace_Value_Blueprint : public Diagnostic_Action_Blueprint {
 public:
  explicit Trace_Value_Blueprint(Text_File_Parser &parser);
  ~Trace_Value_Blueprint() override;

  // Null when the value did not read.
  const Value_Determination_Blueprint *Get_Value() const { return value.get(); }

 private:
  std::unique_ptr<Value_Determination_Blueprint> value;
};
