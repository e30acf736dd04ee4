#pragma once

#include "core/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

class Movable_Route;
class Server_Landscape;
class Server_Movable;
class Terrain_Region_Map;
struct Path_Request;
struct Region_Search_Node;

// Every path a movable walks is found here, never on demand: movables
// submit their routes, and each server update works the queue off from the
// front within a budget of work units shared by all requests. A search that
// runs out of budget keeps its state in its route and resumes on the next
// run; when a request ends, its requester is called back with the result.
class Path_Request_Queue {
 public:
  // The server's budget per update.
  static constexpr int32_t DEFAULT_BUDGET = 60000;

  // The one queue of the running game.
  static Path_Request_Queue &Instance();

  Path_Request_Queue();
  Path_Request_Queue(const Path_Request_Queue &) = delete;
  Path_Request_Queue &operator=(const Path_Request_Queue &) = delete;
  // Requests still queued go back to the pool without a result.
  ~Path_Request_Queue();

  // Resets the route and queues a search from its start point to its
  // destination, or through its destination list. The route and the
  // requester are borrowed until the result is given or the request is
  // cancelled. Returns the count of requests ever submitted.
  int32_t Submit(Server_Movable &requester, int32_t mode, Movable_Route &route, const Vec2<float> &startDirection);
  // The requester's queued requests end without a result; the next run
  // removes them.
  void Cancel_Requests_Of(const Server_Movable &requester);
  // Works the queue off within the budget over the current server landscape
  // and its region maps; returns the work units used.
  int32_t Run(int32_t budget);

  size_t Queued() const { return queue.size(); }
  int32_t Submitted() const { return submitted; }

 private:
  static void Read_Requester_Context(Server_Movable &requester, Movable_Route &route);
  void Step(Path_Request &request, int32_t &work, int32_t budget);
  void Drop_Front();
  void Finish_Destination(Path_Request &request);
  void Report(Path_Request &request);
  static bool Begin_Destination(Path_Request &request, Server_Landscape &landscape,
                                const Terrain_Region_Map &regions);
  static bool Destination_Can_Be_Stood_On(Path_Request &request, Server_Landscape &landscape,
                                          const Terrain_Region_Map &regions);
  static bool Take_Region_Path(Path_Request &request, const Terrain_Region_Map &regions);
  static void Search_Final_Leg(Path_Request &request, const Terrain_Region_Map &regions, int32_t &work,
                               int32_t budget);
  static void Search_Legs(Path_Request &request, const Server_Landscape &landscape, int32_t &work, int32_t budget);
  static void Begin_Leg(Movable_Route &route, const Region_Search_Node &leg, const Server_Landscape &landscape);

  // The request leaves the index of requests by requester.
  void Forget(const Path_Request &request);

  std::list<Path_Request *> queue;
  // Every queued request under its requester: a large group given new
  // orders cancels as many requests, each of which a walk of the queue
  // would look for among all the others.
  std::unordered_multimap<const Server_Movable *, Path_Request *> byRequester;
  int32_t submitted = 0;
};
