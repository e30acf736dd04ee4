/*
 * Keeps the finder named on a trace line next to the text.
 */
#pragma once

#include "gameset/Diagnostic_Action_Blueprint.h"

class Object_Finder_Blueprint;

// TRACE_FINDER_RESULTS "text" finder.
class Trace_Finder_Results_Blueprint : public Diagnostic_Action_Blueprint {
 public:
  // Invalid without a finder.
  explicit Trace_Finder_Results_Blueprint(Text_File_Parser &parser);

  // Dereferences without a check: call it only when a finder was read.
  const Object_Finder_Blueprint &Get_Finder() const { return *finder; }

 private:
  const Object_Finder_Blueprint *finder = nullptr;
};
