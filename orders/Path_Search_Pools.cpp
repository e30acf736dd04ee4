#include "orders/Path_Search_Pools.h"

#include "orders/Tile_Search_Node.h"

Path_Search_Pools &Path_Search_Pools::Instance() {
  static Path_Search_Pools pools;
  return pools;
}

Path_Search_Pools::Path_Search_Pools() = default;
Path_Search_Pools::~Path_Search_Pools() = default;

Tile_Search_Node *Path_Search_Pools::Take_Tile_Node() { return tileNodes.Take(); }
void Path_Search_Pools::Return_Tile_Node(Tile_Search_Node *const node) { tileNodes.Return(node); }
size_t Path_Search_Pools::Tile_Nodes_Made() const { return tileNodes.Made(); }
