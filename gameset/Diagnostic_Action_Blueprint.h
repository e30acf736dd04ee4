#pragma once

#include "gameset/Action_Blueprint.h"

#include <string>

class Text_File_Parser;

// The actions that only label a place in a script with a text for the
// script's author: running them does nothing, and tools show the text.
class Diagnostic_Action_Blueprint : public Action_Blueprint {
 public:
  void Execute(Server_Side_Object *) final {}
  const std::string &Get_Text() const { return text; }

 protected:
  Diagnostic_Action_Blueprint() = default;
  // Reads the quoted text, which never fails.
  void Read_Text(Text_File_Parser &parser);

 private:
  std::string text;
};
