/*
 * Evaluates an equation for one object by setting that object's side as context and the other side
 * to null, then calling Evaluate, whose operands take the object from there.
 */
#include "gameset/Game_Set_Equation.h"

float Game_Set_Equation::Evaluate_Server(Server_Side_Object &object) { return Evaluate_With(&object, nullptr); }

float Game_Set_Equation::Evaluate_Client(Client_Side_Object &object) { return Evaluate_With(nullptr, &object); }

float Game_Set_Equation::Evaluate_With(Server_Side_Object *const server, Client_Side_Object *const client) {
  Server_Side_Object *const outerServer = serverContext;
  Client_Side_Object *const outerClient = clientContext;
  serverContext = server;
  clientContext = client;
  const float value = Evaluate();
  serverContext = outerServer;
  clientContext = outerClient;
  return value;
}
