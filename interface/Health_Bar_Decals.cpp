/*
 * Turns a character's hit points and charge into flat decals on the ground at its position. Show
 * filters the object and reads its items, Picture_Index picks how full the bar looks, and Lay
 * builds the decal and appends it to the caller's list. Sprites are cached per picture, so the
 * game set's services must still be reachable when Release or the destructor runs if they are to
 * be freed.
 */
#include "interface/Health_Bar_Decals.h"

#include "clientserver/Client_Group.h"
#include "clientserver/Client_Object_Parts.h"
#include "gameset/Character_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Client_Item_Bearer.h"
#include "objects/Client_Physical_Object.h"
#include "v/Structures/Renderable_decal.h"

#include <cmath>

namespace {

// An object that bears no items reads as 0; a capacity of 0 then makes Picture_Index return 0, and
// no bar is laid.
float Bar_Item(Client_Side_Object &object, const Well_Known_Item_Ids::Item item) {
  const auto *const bearer = dynamic_cast<const Client_Item_Bearer *>(&object);
  return bearer != nullptr ? bearer->Get_Item(Well_Known_Item_Ids::Get(item)) : 0.0f;
}

}  // namespace

Health_Bar_Decals::~Health_Bar_Decals() { Release(); }

int32_t Health_Bar_Decals::Picture_Index(const float value, const float capacity) {
  // The comparisons are negated so that a NaN, which fails both, also ends here.
  if (!(capacity > 0.0f) || !(value >= 0.0f)) {
    return 0;
  }
  // With 50 of 100 this is 4, giving picture 5; a value of 0 gives picture 1. The upper limit is
  // tested before the cast, because converting a float too large for int32_t is undefined.
  const float eighths = static_cast<float>(PICTURES) * value / capacity;
  // Also a value past the capacity, however far, shows the full bar.
  return eighths >= static_cast<float>(PICTURES - 1) ? PICTURES : 1 + static_cast<int32_t>(eighths);
}

std::string Health_Bar_Decals::Picture_File(const bool charge, const int32_t index) {
  return std::string(charge ? "Interface\\Ingame\\Power" : "Interface\\Ingame\\Health") + std::to_string(index) +
         ".tga";
}

void Health_Bar_Decals::Show(Client_Side_Object &object, const bool own, Scene_manager &scene, Decal_List &decals) {
  const auto *const body = dynamic_cast<const Client_Physical_Object *>(&object);
  if (body == nullptr || (body->Flags() & Renderable::VISIBLE) == 0 ||
      !Kind_Answers<Client_Group::CHARACTER_ID>(object)) {
    return;
  }
  using W = Well_Known_Item_Ids;
  Lay(object, false, Picture_Index(Bar_Item(object, W::WK_HIT_POINTS), Bar_Item(object, W::WK_HIT_POINT_CAPACITY)),
      scene, decals);
  const float charge = Bar_Item(object, W::WK_CHARGE_BAR);
  // An empty charge has to be stopped here, since Picture_Index would give it picture 1 rather
  // than none.
  if (own && charge > 0.0f) {
    Lay(object, true, Picture_Index(charge, Bar_Item(object, W::WK_CHARGE_BAR_CAPACITY)), scene, decals);
  }
}

void Health_Bar_Decals::Lay(Client_Side_Object &object, const bool charge, const int32_t index, Scene_manager &scene,
                            Decal_List &decals) {
  auto *const body = dynamic_cast<Client_Physical_Object *>(&object);
  Sprite *const picture = index >= 1 && body != nullptr ? Picture(charge, index) : nullptr;
  if (picture == nullptr) {
    return;
  }
  const auto *const kind = dynamic_cast<const Character_Blueprint *>(body->Physical_Blueprint());
  const float size = kind != nullptr ? kind->Get_Health_Indicator_Size() : 1.0f;
  const Vec3<float> at = body->Position();
  auto decal = std::make_unique<Renderable_decal>(scene);
  decal->x = at.x;
  decal->z = at.z;
  decal->width = size;
  decal->depth = size;
  decal->Set_Sprite(picture);
  decal->Set_Layer(kind != nullptr && kind->Get_Floats_On_Water() ? Renderable_decal::WATER_PASS : 0);
  decals.push_back(std::move(decal));
}

Sprite *Health_Bar_Decals::Picture(const bool charge, const int32_t index) {
  // Health pictures fill the first eight slots and charge pictures the next eight: index 3 is slot
  // 2 for health and slot 10 for charge.
  const size_t slot = static_cast<size_t>((charge ? PICTURES : 0) + index - 1);
  if (!tried[slot]) {
    // Set before loading, so a picture that fails to load stays null and is not requested again
    // for each decal until Release clears the mark.
    tried[slot] = true;
    Game_Set_Services *const services = Game_Set::Get_Services();
    pictures[slot] = services != nullptr ? services->Load_Sprite(Picture_File(charge, index)) : nullptr;
  }
  return pictures[slot];
}

void Health_Bar_Decals::Release() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  for (size_t slot = 0; slot < pictures.size(); ++slot) {
    if (pictures[slot] != nullptr && services != nullptr) {
      services->Free_Sprite(pictures[slot]);
    }
    pictures[slot] = nullptr;
    tried[slot] = false;
  }
}
