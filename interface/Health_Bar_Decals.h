#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Client_Side_Object;
class Renderable_decal;
class Scene_manager;
struct Sprite;

// The bars laid on the ground under a character: its health, and for the
// player's own its charge, each one of eight pictures by how full it is,
// centred on the character and as large as its kind's health indicator.
// The pictures come from the game set's services on first use and are kept
// until Release.
class Health_Bar_Decals {
 public:
  using Decal_List = std::vector<std::unique_ptr<Renderable_decal>>;
  static constexpr int32_t PICTURES = 8;

  Health_Bar_Decals() = default;
  ~Health_Bar_Decals();
  Health_Bar_Decals(const Health_Bar_Decals &) = delete;
  Health_Bar_Decals &operator=(const Health_Bar_Decals &) = delete;

  // 1 + the whole eighths of the capacity the value holds, at most 8; 0
  // (no picture) for a capacity not above 0, a value below 0 or a value or
  // capacity that is not a number.
  static int32_t Picture_Index(float value, float capacity);
  // "Interface\Ingame\Health3.tga" and the like; charge pictures are "Power".
  static std::string Picture_File(bool charge, int32_t index);

  // Nothing for an object that is not a visible character; the charge only
  // when own and both charge and its capacity are above 0.
  void Show(Client_Side_Object &object, bool own, Scene_manager &scene, Decal_List &decals);
  // Gives the pictures back; the decals showing them must be gone.
  void Release();

 private:
  Sprite *Picture(bool charge, int32_t index);
  void Lay(Client_Side_Object &object, bool charge, int32_t index, Scene_manager &scene, Decal_List &decals);

  std::array<Sprite *, 2 * PICTURES> pictures{};
  std::array<bool, 2 * PICTURES> tried{};
};
