#pragma once

#include "core/Equation.h"

#include <vector>

class Client_Side_Object;
class Object_Finder_Blueprint;
class Position_Determination_Blueprint;
class Server_Side_Object;
class Value_Determination_Blueprint;

// An equation of the game set: while it is evaluated it carries the object
// it is evaluated for, which its game operands read. At most one side's
// context is set at a time.
class Game_Set_Equation : public Equation {
 public:
  // Each evaluation restores the contexts it found, so an equation that
  // reaches itself through a value leaves the outer evaluation its context.
  float Evaluate_Server(Server_Side_Object &object) { return Evaluate_With(&object, nullptr); }
  float Evaluate_Client(Client_Side_Object &object) { return Evaluate_With(nullptr, &object); }

  // Borrowed; null outside an evaluation of that side.
  Server_Side_Object *Get_Server_Context() const { return serverContext; }
  Client_Side_Object *Get_Client_Context() const { return clientContext; }

  // The value expressions among the operands, which register themselves as
  // they are read, so that the definitions they read can be walked without
  // the tree. Borrowed from the operands.
  void Add_Value(const Value_Determination_Blueprint &value) { values.push_back(&value); }
  const std::vector<const Value_Determination_Blueprint *> &Get_Values() const { return values; }
  // Likewise the finders and position expressions that operands read.
  void Add_Finder(const Object_Finder_Blueprint &finder) { finders.push_back(&finder); }
  const std::vector<const Object_Finder_Blueprint *> &Get_Finders() const { return finders; }
  void Add_Position(const Position_Determination_Blueprint &position) { positions.push_back(&position); }
  const std::vector<const Position_Determination_Blueprint *> &Get_Positions() const { return positions; }

 private:
  // Inline, as Equation::Evaluate is.
  float Evaluate_With(Server_Side_Object *server, Client_Side_Object *client) {
    Server_Side_Object *const outerServer = serverContext;
    Client_Side_Object *const outerClient = clientContext;
    serverContext = server;
    clientContext = client;
    const float value = Evaluate();
    serverContext = outerServer;
    clientContext = outerClient;
    return value;
  }

  Server_Side_Object *serverContext = nullptr;
  Client_Side_Object *clientContext = nullptr;
  std::vector<const Value_Determination_Blueprint *> values;
  std::vector<const Object_Finder_Blueprint *> finders;
  std::vector<const Position_Determination_Blueprint *> positions;
};
