#pragma once

#include "gameset/Diagnostic_Action_Blueprint.h"

class Equation_Blueprint;

// ASSERT "equation" "text": names an equation that should hold at this
// point of the script.
class Assert_Blueprint : public Diagnostic_Action_Blueprint {
 public:
  // Invalid, with the text unread, when no equation has the name.
  explicit Assert_Blueprint(Text_File_Parser &parser);

  const Equation_Blueprint &Get_Equation() const { return *equation; }

 private:
  const Equation_Blueprint *equation = nullptr;
};
