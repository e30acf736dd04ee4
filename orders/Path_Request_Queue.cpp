/*
 * Takes path requests from movables and carries each through two searches, first over regions and
 * then over tiles, until its requester can be called back. Submit fills the route and queues the
 * request; Run steps the front one, which picks up from its region and tile codes wherever the
 * budget last stopped it. The route holds the search state between runs, so it must stay valid
 * until the result or a cancellation. The list decides the order of work, while the index by
 * requester serves cancelling, and a request leaves both before it returns to the pool.
 */
#include "orders/Path_Request_Queue.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Movable_Route.h"
#include "orders/Order.h"
#include "orders/Order_Performer.h"
#include "orders/Path_Ground.h"
#include "orders/Path_Request.h"
#include "orders/Path_Search_Pools.h"
#include "orders/Region_Search.h"
#include "orders/Server_Movable.h"
#include "orders/Server_Order.h"
#include "orders/Task.h"
#include "orders/Terrain_Region_Map.h"
#include "orders/Tile_Search.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Legs across regions may need to wind about inside a region; a tile
// search is never cut off sooner than this.
constexpr uint32_t LEAST_LEG_NODE_LIMIT = 1000;

bool Finite(const float x, const float z) { return std::isfinite(x) && std::isfinite(z); }

// A script's proximity may be anything: one that is no number counts as 0,
// one beyond 32 bits as the nearest bound, never an undefined conversion.
int32_t Truncated_Distance(const float value) {
  if (std::isnan(value)) {
    return 0;
  }
  // As a float this bound is 2147483648, so the largest value that gets past it is 2147483520,
  // which fits the cast.
  if (value >= 2147483647.0f) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= -2147483648.0f) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

}  // namespace

Path_Request_Queue &Path_Request_Queue::Instance() {
  static Path_Request_Queue queue;
  return queue;
}

// The pools must outlive the one queue of the program, whose destructor
// hands its requests back: made first, they are destroyed last.
Path_Request_Queue::Path_Request_Queue() { Path_Search_Pools::Instance(); }

Path_Request_Queue::~Path_Request_Queue() {
  // No requester is called back here, and neither routes nor requesters are touched, as they may
  // already be gone.
  for (Path_Request *const request : queue) {
    Path_Search_Pools::Instance().Return_Request(request);
  }
}

int32_t Path_Request_Queue::Submit(Server_Movable &requester, const int32_t mode, Movable_Route &route,
                                   const Vec2<float> &startDirection) {
  Path_Request &request = *Path_Search_Pools::Instance().Take_Request();
  request.requester = &requester;
  request.route = &route;
  route.Reset();
  route.requester = &requester;
  route.mode = mode;
  route.startDirection = startDirection;
  // These are the values for a requester with no object, order or task to read;
  // Read_Requester_Context may replace some of them and so has to run afterwards.
  route.stopInRange = 0;
  route.preferInRange = 0;
  route.destinationCursor = 0;
  route.ownerIndex = 0;
  route.approachDistance = 1;
  Read_Requester_Context(requester, route);
  // One requester may have several requests queued, hence a multimap entry for each.
  byRequester.emplace(&requester, &request);
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (!route.destinations.empty() && landscape != nullptr) {
    const Vec2<float> &first = route.destinations.front();
    // List points are flat, so their y is the world's z, and the height comes from the ground.
    // Later points get the same treatment in Finish_Destination.
    route.destination = {first.x, Path_Ground::Height_At(*landscape, first.x, first.y), first.y};
  }
  // A request that cannot be searched still ends with a result, or its
  // requester would wait for ever: it is queued finished, and the next run
  // reports it like any search that found nothing.
  if (landscape == nullptr || !Path_Ground::In_Playable_Box(*landscape, route.startPoint.x, route.startPoint.y) ||
      !Path_Ground::In_Playable_Box(*landscape, route.destination.x, route.destination.z)) {
    // The region code stays NOT_STARTED, which lets Run tell a refused request from a cancelled
    // one and report it without a search.
    request.tileCode = Path_Request::NO_PATH;
    route.destinationCheck = 0;
    queue.push_back(&request);
  } else if (route.priority == 0) {
    // Requests without priority join the end. One with priority goes right behind the front: with
    // A and B queued, C gives A, C, B, and a later D gives A, D, C, B.
    queue.push_back(&request);
  } else if (queue.empty()) {
    queue.push_front(&request);
  } else {
    // The front request may be half-way through its search.
    queue.insert(std::next(queue.begin()), &request);
  }
  // Refused requests are counted as well.
  return ++submitted;
}

// Whose buildings the walker may treat as its own, whether a player's
// command waits on the path, and how its current task wants to arrive.
void Path_Request_Queue::Read_Requester_Context(Server_Movable &requester, Movable_Route &route) {
  void *part = nullptr;
  if (!requester.Query_Interface(Server_Side_Object::SERVER_SIDE_OBJECT_ID, &part)) {
    return;
  }
  // The reference is taken now because the queries below write to part again.
  Server_Side_Object &object = *static_cast<Server_Side_Object *>(part);
  route.ownerIndex = Tile_Search::Owner_Index_Of(object);
  // A formation's proximity would be its first member's; formations keep no
  // member list yet, so they have none.
  Server_Side_Object *itemBearer = nullptr;
  if (!requester.Query_Interface(Server_Side_Object::SERVER_FORMATION_ID, &part) &&
      requester.Query_Interface(Server_Side_Object::SERVER_ITEM_BEARER_ID, &part)) {
    itemBearer = &object;
  }
  // Order_Performer inherits Server_Manifestation virtually, so a static_cast down to it would not
  // compile.
  const auto *const performer = requester.Query_Interface(Order_Performer::SERVER_ORDER_PROCESSOR_ID, &part)
                                    ? dynamic_cast<const Order_Performer *>(&object)
                                    : nullptr;
  const Order *const order = performer != nullptr ? performer->Get_Active_Order() : nullptr;
  if (order == nullptr) {
    return;
  }
  // Only the active order counts; a command still waiting further back in the queue gives no
  // priority.
  route.priority = (order->Flags() & Order::FLAG_ISSUED_BY_COMMAND) != 0 ? 1 : 0;
  const Task *const task = static_cast<const Server_Order *>(order)->Current_Task();
  if (task == nullptr || task->Blueprint() == nullptr) {
    return;
  }
  const Task_Blueprint &blueprint = *task->Blueprint();
  if (blueprint.Get_Class_Type() == ORDER_CLASS_ATTACK) {
    route.stopInRange = 1;
    route.preferInRange = 1;
    float proximity = 0.0f;
    // Without an item bearer, an object-reference task and a proximity value, the approach
    // distance stays at 1.
    if (itemBearer != nullptr && task->Task_Interface() == Task::TASK_OBJECT_REFERENCE_ID &&
        blueprint.Get_Proximity_Value(*itemBearer, proximity)) {
      // The fraction is dropped, so a proximity of 7.9 gives 7.
      route.approachDistance = Truncated_Distance(proximity);
    }
  }
  if (blueprint.Has_Flag(Task_Blueprint::PATHFIND_TO_SHORE)) {
    route.shore = 1;
  }
}

// Marks the requests instead of taking them out of the list, so finding them needs no walk of the
// queue. Run drops each one when it reaches the front.
void Path_Request_Queue::Cancel_Requests_Of(const Server_Movable &requester) {
  const auto [first, last] = byRequester.equal_range(&requester);
  for (auto entry = first; entry != last; ++entry) {
    Path_Request *const request = entry->second;
    if (request->regionCode == Path_Request::DONE) {
      continue;
    }
    request->regionCode = Path_Request::DONE;
    if (request->route != nullptr) {
      // The route is cleared and let go at once, since its owner may reuse or destroy it before
      // the next run.
      request->route->Reset();
      request->route = nullptr;
    }
  }
  // The index entries go now, though the requests are still queued; Forget later finds nothing for
  // them, which is harmless.
  byRequester.erase(first, last);
}

void Path_Request_Queue::Forget(const Path_Request &request) {
  // The requester serves only as a key and is not dereferenced. Comparing the request itself
  // leaves other requests under the same key in place.
  const auto [first, last] = byRequester.equal_range(request.requester);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == &request) {
      byRequester.erase(entry);
      return;
    }
  }
}

int32_t Path_Request_Queue::Run(const int32_t budget) {
  // The work count runs on from one request to the next, which is what makes them share the
  // budget.
  int32_t work = 0;
  while (!queue.empty()) {
    Path_Request &request = *queue.front();
    // Cancelled requests must go before Step or Report, as their route is null.
    if (request.regionCode == Path_Request::DONE) {
      Drop_Front();
      continue;
    }
    // Only a request refused at submission reaches the front already failed.
    if (request.tileCode == Path_Request::NO_PATH) {
      Report(request);
      continue;
    }
    Step(request, work, budget);
    if (request.tileCode == Path_Request::DONE) {
      Drop_Front();
      break;
    }
    // The request stays at the front with its code, so the next run continues the same search.
    if (request.tileCode == Path_Request::BUDGET_USED || request.regionCode == Path_Request::BUDGET_USED) {
      break;
    }
    // Any other code ends this destination, found or not. The request either leaves the queue or
    // is readied for its next destination, which the loop then starts in the same run.
    Finish_Destination(request);
  }
  return work;
}

void Path_Request_Queue::Drop_Front() {
  Path_Request *const request = queue.front();
  if (request->route != nullptr) {
    request->route->Reset();
  }
  // Forget reads the request, so it must come before the return to the pool.
  Forget(*request);
  queue.pop_front();
  Path_Search_Pools::Instance().Return_Request(request);
}

// The movable lists only the points between its start and its goal; with
// such points the request searches them in order, each from where the last
// one's search ended, and reports the last one's code.
void Path_Request_Queue::Finish_Destination(Path_Request &request) {
  Movable_Route &route = *request.route;
  if (!route.destinations.empty()) {
    route.Reset_For_Next_Leg();
    request.regionPathTaken = 0;
    // A preference for stopping in range holds for every destination in the list, so it is set
    // again for each.
    route.stopInRange = route.preferInRange;
    ++route.destinationCursor;
    // The next search starts at the destination just handled, even if no path to it was found.
    route.startPoint = {route.destination.x, route.destination.z};
    // With three points the cursor goes 0, 1, 2; when it reaches 3 the corners are extracted once
    // for the whole path and the request is reported.
    if (route.destinationCursor < route.destinations.size()) {
      request.tileCode = Path_Request::NOT_STARTED;
      request.regionCode = Path_Request::NOT_STARTED;
      const Vec2<float> &next = route.destinations[route.destinationCursor];
      const Server_Landscape *const landscape = Server_Landscape::Current();
      const float height = landscape != nullptr ? Path_Ground::Height_At(*landscape, next.x, next.y) : 0.0f;
      route.destination = {next.x, height, next.y};
      return;
    }
    route.Extract_Corners();
  }
  Report(request);
}

// The request at the front ends with its tile code.
void Path_Request_Queue::Report(Path_Request &request) {
  request.route->Clear_Tile_Search();
  Server_Movable &requester = *request.requester;
  // The code and the requester are copied out first, because the request may be handed out again
  // once it is back in the pool.
  const int32_t code = request.tileCode;
  Forget(request);
  queue.pop_front();
  Path_Search_Pools::Instance().Return_Request(&request);
  // Last: the requester may submit again from inside.
  requester.On_Path_Result(code);
}

void Path_Request_Queue::Step(Path_Request &request, int32_t &work, const int32_t budget) {
  if (request.route == nullptr) {
    request.regionCode = Path_Request::DONE;
    request.tileCode = Path_Request::DONE;
    return;
  }
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (request.regionCode == Path_Request::DONE || landscape == nullptr) {
    return;
  }
  Movable_Route &route = *request.route;
  const Terrain_Region_Map &regions = Terrain_Region_Map::Instance();
  // Runs once per destination: a search resumed after its budget ran out has a region code other
  // than NOT_STARTED.
  if (request.regionCode == Path_Request::NOT_STARTED && !Begin_Destination(request, *landscape, regions)) {
    return;
  }
  if (request.regionCode != Path_Request::FOUND) {
    const int32_t result = request.regionCode == Path_Request::NOT_STARTED ? Region_Search::Start(route, work, budget)
                                                                            : Region_Search::Continue(route, work, budget);
    request.regionCode = result == Region_Search::NO_START_REGION ? Path_Request::DONE : result;
    // Covers both an exhausted budget and a failed region search. After a failure the tile code is
    // still NOT_STARTED, and that is what the requester is told if this was the last destination.
    if (request.regionCode != Path_Request::FOUND) {
      return;
    }
  }
  // The flag keeps a resumed request from pushing the same legs a second time.
  if (request.regionPathTaken == 0 && !Take_Region_Path(request, regions)) {
    return;
  }
  if (route.legs.empty()) {
    Search_Final_Leg(request, regions, work, budget);
  } else {
    Search_Legs(request, *landscape, work, budget);
  }
  // With a destination list, the corners wait until Finish_Destination has handled the last point.
  if (request.tileCode == Path_Request::FOUND && route.destinations.empty()) {
    route.Extract_Corners();
  }
}

// False when the destination lies outside the playable box.
bool Path_Request_Queue::Begin_Destination(Path_Request &request, Server_Landscape &landscape,
                                           const Terrain_Region_Map &regions) {
  Movable_Route &route = *request.route;
  route.searchStart = route.startPoint;
  route.legStart = route.startPoint;
  if (!Path_Ground::In_Playable_Box(landscape, route.destination.x, route.destination.z)) {
    request.tileCode = Path_Request::NO_PATH;
    return false;
  }
  // The check can only turn from on to off here; a route that comes in with it off skips the test.
  if (route.destinationCheck != 0) {
    route.destinationCheck = Destination_Can_Be_Stood_On(request, landscape, regions) ? 1 : 0;
  }
  route.searchDestination = {route.destination.x, route.destination.z};
  // The leg goal moves from region to region later, while the route's destination stays put.
  route.legGoal = route.destination;
  return true;
}

bool Path_Request_Queue::Destination_Can_Be_Stood_On(Path_Request &request, Server_Landscape &landscape,
                                                     const Terrain_Region_Map &regions) {
  const Movable_Route &route = *request.route;
  if (!Finite(route.startPoint.x, route.startPoint.y) || !Finite(route.destination.x, route.destination.z)) {
    return false;
  }
  // The walker's own place matters too: outside every region, or in a blocked one, the check fails
  // whatever the destination is like.
  const Tile_Region *const start = regions.Region_Record_At(route.startPoint.x, route.startPoint.y);
  if (start == nullptr || start->blocked != 0) {
    return false;
  }
  const Landscape_Tile *const tile =
      landscape.Get_Tile_At_Position(route.destination.x, route.destination.z);
  float slope = 0.0f;
  int32_t terrain = 0;
  // The requester's own test decides, so the same tile may pass for one movable and fail for
  // another.
  return tile != nullptr && request.requester->Test_Tile_With_Info(*tile, slope, terrain);
}

// False when the region path is broken.
bool Path_Request_Queue::Take_Region_Path(Path_Request &request, const Terrain_Region_Map &regions) {
  Movable_Route &route = *request.route;
  route.destinationRegionId = regions.Region_At(route.destination.x, route.destination.z);
  // The parent links run backwards, so pushing to the front restores the walking order: a chain C,
  // B, A becomes the legs A, B, C.
  for (Region_Search_Node *node = route.regionPath; node != nullptr; node = node->parent) {
    if (node->region == nullptr) {
      request.regionCode = Path_Request::DONE;
      // This tile code is neither DONE nor BUDGET_USED, so Run goes on to finish the destination
      // with it.
      request.tileCode = Path_Request::BROKEN_REGION_PATH;
      return false;
    }
    route.legs.push_front(node);
  }
  if (route.legs.empty()) {
    route.legGoal = route.destination;
  }
  route.legCursor = route.legs.begin();
  request.regionPathTaken = 1;
  return true;
}

void Path_Request_Queue::Search_Final_Leg(Path_Request &request, const Terrain_Region_Map &regions, int32_t &work, const int32_t budget) {
  Movable_Route &route = *request.route;
  route.legRegionId = Movable_Route::FINAL_LEG;
  int32_t result = request.tileCode;
  if (request.tileCode == Path_Request::NOT_STARTED) {
    // The counters are reset only when the search starts; a resumed one keeps what it has used.
    route.nodesMade = 0;
    route.nodesAtBest = 0;
    const Tile_Region *const region = regions.Region_Record_At(route.destination.x, route.destination.z);
    // The search may make about as many nodes as the destination's region has tiles; without a
    // region the limit is 0.
    route.nodeLimit = region != nullptr ? static_cast<uint32_t>(region->tileCount) : 0;
    result = Tile_Search::Start(route, work, budget);
  } else if (request.tileCode == Path_Request::BUDGET_USED) {
    result = Tile_Search::Continue(route, work, budget);
  }
  request.tileCode = result;
  if (result == Path_Request::NO_PATH) {
    route.destinationCheck = 0;
  } else if (result == Path_Request::FOUND && route.foundNode != nullptr) {
    route.Append_Leg_Path(route.foundNode);
  }
}

void Path_Request_Queue::Search_Legs(Path_Request &request, const Server_Landscape &landscape, int32_t &work,
                                     const int32_t budget) {
  Movable_Route &route = *request.route;
  // The cursor lives in the route, so a run that stops in the third leg resumes there and keeps
  // the tiles of the first two.
  while (route.legCursor != route.legs.end()) {
    const Region_Search_Node &leg = **route.legCursor;
    int32_t result = request.tileCode;
    if (request.tileCode == Path_Request::NOT_STARTED) {
      Begin_Leg(route, leg, landscape);
      result = Tile_Search::Start(route, work, budget);
    } else if (request.tileCode == Path_Request::BUDGET_USED) {
      result = Tile_Search::Continue(route, work, budget);
    }
    if (result == Path_Request::BUDGET_USED) {
      request.tileCode = result;
      return;
    }
    // A leg that found its tiles continues from where they end: the tile
    // the path so far ends on begins the new leg's tiles.
    if (result == Path_Request::FOUND && route.foundNode != nullptr) {
      if (!route.tilePath.empty()) {
        // Tiles 1, 2, 3 followed by a leg 3, 4, 5 become 1, 2, 3, 4, 5, with 3 kept once.
        route.tilePath.pop_back();
      }
      route.Append_Leg_Path(route.foundNode);
    }
    // Each further leg starts afresh. A leg that found nothing adds no tiles, and the walk through
    // the legs goes on.
    request.tileCode = Path_Request::NOT_STARTED;
    ++route.legCursor;
  }
  request.tileCode = Path_Request::FOUND;
}

void Path_Request_Queue::Begin_Leg(Movable_Route &route, const Region_Search_Node &leg,
                                   const Server_Landscape &landscape) {
  // Must be read before the new search starts, while the route still holds the previous leg's
  // tiles.
  const bool previousWasStill = route.startTile != nullptr && route.startTile == route.goalTile;
  // The leg in the destination's region aims at the destination itself; any other aims at the
  // point where its region is entered.
  if (leg.region->id == route.destinationRegionId) {
    route.legGoal = route.destination;
    route.legRegionId = Movable_Route::FINAL_LEG;
  } else {
    route.legGoal = {leg.entryX, Path_Ground::Height_At(landscape, leg.entryX, leg.entryZ), leg.entryZ};
    route.legRegionId = leg.region->id;
  }
  route.nodesMade = 0;
  route.nodesAtBest = 0;
  float limit = leg.region->tileCount;
  if (previousWasStill) {
    // A leg that began and ended on one tile passes its limit on: 1500 tiles after such a leg with
    // a limit of 1000 give 2500. A region of 300 tiles without that addition is raised to 1000.
    limit += static_cast<float>(route.nodeLimit);
  }
  route.nodeLimit = std::max(LEAST_LEG_NODE_LIMIT, static_cast<uint32_t>(limit));
}
