#pragma once

class AI_Controller;
class Server_Player;
class Server_Settlement;
class Server_Side_Object;
class Settlement_Controller;

// What the nodes of a plan reach from the object they step with: the
// player's own server object, its computer player, settlements and their
// controllers. Each is null when the object has none.
Server_Player *Player_Of(Server_Side_Object &context);
AI_Controller *AI_Controller_Of(Server_Side_Object &context);
Server_Settlement *Settlement_Of(Server_Side_Object &object);
Settlement_Controller *Settlement_Controller_Of(Server_Settlement &settlement);
