/*
 * An action whose one parameter is the text it reads.
 */
#pragma once

#include "gameset/Diagnostic_Action_Blueprint.h"

// TRACE "text".
class Trace_Blueprint : public Diagnostic_Action_Blueprint {
 public:
  explicit Trace_Blueprint(Text_File_Parser &parser) { Read_Text(parser); }
};
