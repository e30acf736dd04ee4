#pragma once

#include "gameset/Blueprint.h"

#include <memory>
#include <string>

class Client_Side_Object;
class Definition_References;
class Server_Side_Object;

// A number that the game set writes as one keyword and its parameters on a
// line, evaluated with a context object on either side. Most kinds read
// what a finder finds from the context.
class Value_Determination_Blueprint : public Blueprint {
 public:
  // Reads the kind word (consuming it) and the kind's parameters; null for
  // a word that names no kind or parameters that do not read. The caller
  // owns the result.
  static std::unique_ptr<Value_Determination_Blueprint> Create_From_Parser(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Value Determination"; }
  virtual float Evaluate_Server(Server_Side_Object &context) const = 0;
  virtual float Evaluate_Client(Client_Side_Object &context) const = 0;
  // Names the expression, for diagnostics.
  virtual std::string Describe() const = 0;
  // The named finders and equations the expression evaluates; none for a
  // kind that reads no definition.
  virtual void Collect_References(Definition_References &) const {}
};
