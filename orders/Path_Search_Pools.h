#pragma once

#include "orders/Path_Request.h"
#include "orders/Region_Search_Node.h"
#include "orders/Search_Record_Pool.h"
#include "orders/Tile_Search_Node.h"

// The path finder's records: tile and region search nodes and requests,
// made 200 at a time and kept until the program ends. A record taken is as
// constructed; a record returned must have been taken from here.
class Path_Search_Pools {
 public:
  // The one set of pools of the program.
  static Path_Search_Pools &Instance();

  Path_Search_Pools();
  ~Path_Search_Pools();
  Path_Search_Pools(const Path_Search_Pools &) = delete;
  Path_Search_Pools &operator=(const Path_Search_Pools &) = delete;

  // In the header: a search takes and returns tens of thousands.
  Tile_Search_Node *Take_Tile_Node() { return tileNodes.Take(); }
  void Return_Tile_Node(Tile_Search_Node *node) { tileNodes.Return(node); }
  // After a large search has given its nodes back: see
  // Search_Record_Pool::Restore_Memory_Order.
  bool Restore_Tile_Node_Order() { return tileNodes.Restore_Memory_Order(); }
  Path_Request *Take_Request() { return requests.Take(); }
  void Return_Request(Path_Request *request) { requests.Return(request); }
  Region_Search_Node *Take_Region_Node() { return regionNodes.Take(); }
  void Return_Region_Node(Region_Search_Node *node) { regionNodes.Return(node); }

  // For whoever watches the pools grow.
  size_t Tile_Nodes_Made() const { return tileNodes.Made(); }
  const Search_Record_Pool<Path_Request> &Requests() const { return requests; }

 private:
  Search_Record_Pool<Tile_Search_Node, true> tileNodes;
  Search_Record_Pool<Path_Request> requests;
  Search_Record_Pool<Region_Search_Node> regionNodes;
};
