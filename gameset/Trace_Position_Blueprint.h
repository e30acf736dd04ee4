#pragma once

#include "gameset/Diagnostic_Action_Blueprint.h"

#include <memory>

class Position_Determination_Blueprint;

// TRACE_POSITION "text" position: invalid without a readable position.
class Trace_Position_Blueprint : public Diagnostic_Action_Blueprint {
 public:
  explicit Trace_Position_Blueprint(Text_File_Parser &parser);
  ~Trace_Position_Blueprint() override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> position;
};
