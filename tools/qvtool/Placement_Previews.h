#pragma once

#include "core/Vec3.h"

#include <memory>
#include <string>
#include <vector>

class Client_Player;
class Renderable;

// What worldview draws over a level for the local player: a building being
// stamped down at a point, tinted and tiled by the client's placement test,
// and a wall dragged between two points, each piece tinted by its own test.
// Every preview piece is printed:
//   stamp "<building>" <x> <z> placeable|refused ["<reason>"]
//   stamp tile <x> <z> <colour>
//   wall <x1> <z1> to <x2> <z2> style <s> pieces <n> placeable <p> send yes|no
//   wall piece <x> <z> "<piece>" heading <h> <colour>
// The previews stay in the client's scene while this object lives.
class Placement_Previews {
 public:
  struct Request {
    std::string stampBlueprint;
    Vec3<float> stampAt{};
    bool wall = false;
    Vec3<float> wallFrom{};
    Vec3<float> wallTo{};
  };

  Placement_Previews() = default;
  // The wall plan and the tile squares go.
  ~Placement_Previews();
  Placement_Previews(const Placement_Previews &) = delete;
  Placement_Previews &operator=(const Placement_Previews &) = delete;

  // False, naming the problem, for a building or marker the game set lacks or a
  // client without a local player.
  bool Show(Client_Player *player, const Request &request);

 private:
  bool Show_Stamp(const std::string &name, const Vec3<float> &at);
  bool Show_Marker_Stamp(const std::string &name, const Vec3<float> &centre);
  void Show_Wall(const Vec3<float> &from, const Vec3<float> &to);

  Client_Player *player = nullptr;
  std::unique_ptr<Renderable> stampPreview;
};
