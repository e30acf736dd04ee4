#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <vector>

class Building_Blueprint;
class Building_Marker_Blueprint;
class Order_Blueprint;
class Server_Building_Marker;
class Server_Order;
class Server_Order_Processor;
class Server_Player;
class Server_Side_Object;

// What the schedule entries ask of the world: whose an object is, building
// sites and what may stand on them, and the reports of what the computer
// player did.
namespace Entry_World {

// The player at the top of the object's owners; null when none is a player.
Server_Player *Player_Of(const Server_Side_Object &object);
// The object's building-site part; null for any other kind.
Server_Building_Marker *Marker_Of(Server_Side_Object &object);
// The site's blueprint; null without one.
const Building_Marker_Blueprint *Site_Blueprint(Server_Side_Object &marker);
// Whether the building may stand at the site, at its place and heading,
// for the player. False without a building, site or player.
bool Fits(const Building_Blueprint *building, Server_Side_Object &marker, const Server_Player *player);
// A building of the blueprint put down for the player at the site, as a
// player stamps one down: it is told "On Stampdown" and reported as founded.
// As a foundation it joins the site's settlement. Null when it could not be
// made.
Server_Side_Object *Found(const Building_Blueprint &building, Server_Side_Object &marker, Server_Player &player,
                          bool asFoundation);

// A worker of a site's construction party that accepted the construction
// order, with the queue mode its assessment gave.
struct Worker {
  Server_Order_Processor *queue;
  int32_t mode;
};
enum class Party_Answer : int32_t { NONE_FOUND, IMPOSSIBLE, WAIT, ASSESSED };
// Asks the site's construction party, in the finder's order, whether each
// member would take the site's construction order. A member that finds it
// impossible, or has to wait, ends the asking with that answer.
Party_Answer Assess_Party(Server_Side_Object &marker, Server_Side_Object *foundation, std::vector<Worker> &accepted);
// The construction order given to each accepted worker, about the target;
// the orders made, each reported.
std::vector<Server_Order *> Give_Orders(const std::vector<Worker> &workers, const Order_Blueprint &order,
                                        Server_Side_Object *target);

// The object's part that takes orders; null for a kind without a queue.
Server_Order_Processor *Queue_Of(Server_Side_Object &object);
// The site goes at the end of the server's tick.
void Destroy(Server_Side_Object &object);

// Reports to the computer players' listener, when one is installed.
void Report_Order(const Server_Side_Object &worker, const Order_Blueprint &order, const Server_Side_Object *target);
void Report_Founded(const Server_Side_Object &object);
void Report_Trained(const Server_Side_Object &character);

}  // namespace Entry_World
