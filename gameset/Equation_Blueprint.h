#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

class Client_Side_Object;
class Server_Side_Object;

// A named equation of the game set.
class Equation_Blueprint : public Named_Blueprint {
 public:
  explicit Equation_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  // The equation's value with the object as its context; 0 while the
  // blueprint holds no equation, which is so until equation bodies are read.
  virtual double Evaluate_Server(Server_Side_Object &) const { return 0.0; }
  virtual double Evaluate_Client(Client_Side_Object &) const { return 0.0; }

  static inline Named_Blueprint_Mapper<Equation_Blueprint> Registry;
};
