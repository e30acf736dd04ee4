#include "clientserver/Network_Aware_Object.h"
#include "terrain/Landscape_Tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

namespace landscape_tile_test {

namespace {

// The tile beside a plain list of the same arrivals and departures: both
// must agree after every step, whether the tile is crowded or not.
class Tile_And_Model {
 public:
  explicit Tile_And_Model(const size_t objects) {
    for (size_t i = 0; i < objects; ++i) {
      pool.push_back(std::make_unique<Network_Aware_Object>(static_cast<int32_t>(100 + i)));
    }
  }
  Network_Aware_Object *Object(const size_t i) { return pool[i].get(); }
  void Add(const size_t i) {
    const bool held = std::find(model.begin(), model.end(), Object(i)) != model.end();
    EXPECT_EQ(tile.Add_Occupant(Object(i)), !held) << "adding " << i;
    if (!held) {
      model.push_back(Object(i));
    }
  }
  void Remove(const size_t i) {
    const auto found = std::find(model.begin(), model.end(), Object(i));
    EXPECT_EQ(tile.Remove_Occupant(Object(i)), found != model.end()) << "removing " << i;
    if (found != model.end()) {
      model.erase(found);
    }
  }
  void Expect_Agreement(const char *step) {
    EXPECT_EQ(tile.Occupants(), model) << step;
    for (size_t i = 0; i < pool.size(); ++i) {
      const bool held = std::find(model.begin(), model.end(), Object(i)) != model.end();
      EXPECT_EQ(tile.Holds(Object(i)), held) << step << ": object " << i;
    }
  }

  Landscape_Tile tile;

 private:
  std::vector<std::unique_ptr<Network_Aware_Object>> pool;
  std::list<Network_Aware_Object *> model;
};

TEST(Landscape_Tile, Occupants_Stay_In_Order_Of_Arrival_Once_Each_However_Crowded_The_Tile) {
  const size_t counts[] = {3, Landscape_Tile::INDEXED_FROM, Landscape_Tile::INDEXED_FROM + 1,
                           4 * Landscape_Tile::INDEXED_FROM + 3};
  for (const size_t count : counts) {
    SCOPED_TRACE(count);
    Tile_And_Model both(count + 2);
    // Arrivals in an order unlike the objects' addresses, each twice.
    for (size_t i = count; i-- > 0;) {
      both.Add(i);
      both.Add(i);
    }
    both.Expect_Agreement("after the arrivals");
    both.Remove(count + 1);
    for (size_t i = 0; i < count; i += 3) {
      both.Remove(i);
    }
    both.Expect_Agreement("after every third left");
    // Those that come back go last.
    for (size_t i = 0; i < count; i += 6) {
      both.Add(i);
    }
    both.Add(count);
    both.Expect_Agreement("after some came back");
    for (size_t i = 0; i <= count; ++i) {
      both.Remove(i);
    }
    both.Expect_Agreement("emptied");
    // An emptied tile fills again as a fresh one.
    for (size_t i = 0; i < count; ++i) {
      both.Add(i);
    }
    both.Remove(count / 2);
    both.Expect_Agreement("filled again");
  }
}

}  // namespace

}  // namespace landscape_tile_test
