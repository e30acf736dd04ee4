#pragma once

#include "gameset/Blueprint.h"

#include <memory>

class Definition_References;
class Server_Side_Object;
class Spatial;
class Text_File_Parser;

// A place and a direction in the world that the game set writes as one
// keyword and its parameters on a line: where to spawn, move, face or play
// something. Computed on the server with a context object.
class Position_Determination_Blueprint : public Blueprint {
 public:
  // Reads the kind word (consuming it) and the kind's parameters; null for
  // a word that names no kind or parameters that do not read. The caller
  // owns the result.
  static std::unique_ptr<Position_Determination_Blueprint> Create_From_Parser(Text_File_Parser &parser);

  const char *Get_Type_Name() const override { return "Position Determination"; }
  // True when a place was found and written to the result; false when there
  // is none, the result then unchanged unless the kind says otherwise.
  virtual bool Compute(Server_Side_Object &context, Spatial &result) const = 0;
  // The named finders and equations the expression evaluates.
  virtual void Collect_References(Definition_References &) const {}
};
