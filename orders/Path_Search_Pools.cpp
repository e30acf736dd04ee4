/*
 * Gives access to one shared set of pools, built on first use.
 */
#include "orders/Path_Search_Pools.h"

Path_Search_Pools &Path_Search_Pools::Instance() {
  static Path_Search_Pools pools;
  return pools;
}

Path_Search_Pools::Path_Search_Pools() = default;
Path_Search_Pools::~Path_Search_Pools() = default;
