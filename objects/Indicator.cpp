/*
 * Places small models over client objects, either standing in the scene or as a child of a body's
 * node. Both ways of attaching first take a stack slot, which sets the height, then leave the old
 * parent, join the new one and load the model for the id. A marker's representation is instead set
 * up whole by its constructor.
 */
#include "objects/Indicator.h"

#include "clientserver/Client_Manifestation.h"
#include "gameset/Game_Set.h"
#include "objects/Schematic.h"
#include "terrain/Client_Landscape.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"

// Has no model and no parent until it is attached.
Indicator::Indicator(const int32_t indicatorId) : indicatorId(indicatorId) {}

Indicator::Indicator(Client_Manifestation *const object, Animation_resource *model, const Vec3<float> &position,
                     const float orientation[2])
    : indicatorId(-1), object(object), stackSlot(0) {
  if (model == nullptr) {
    const Game_Set *const gameSet = Game_Set::Get_Current();
    model = gameSet != nullptr ? gameSet->Get_Default_Animation() : nullptr;
  }
  Set_Flag(LIT, true);
  Set_Model(model, 0);
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*this);
  }
  set_position(position, 0);
  set_direction(orientation);
}

Indicator::~Indicator() {
  // The view and the keeper hold plain pointers to this object, so both are told before it goes.
  if (Game_view *const view = Schematic::Client_View()) {
    view->Forget_Renderable(*this);
  }
  if (keeper != nullptr) {
    keeper->Forget(*this);
  }
}

// The indicator being attached counts itself, whether or not the object
// keeps it in its list yet.
void Indicator::Take_Slot(Client_Manifestation &on) {
  object = &on;
  const bool kept = on.Find_Indicator(indicatorId) == this;
  // With two others on the object this one gets slot 3, kept or not: 2 + 1 before it is listed, 3
  // + 0 after. Slot 3 stands 6 units above the given point.
  stackSlot = static_cast<int32_t>(on.Indicator_Count()) + (kept ? 0 : 1);
}

void Indicator::Attach_Above(Client_Manifestation &on, const Vec3<float> &point) {
  Take_Slot(on);
  set_position({point.x, STACK_STEP * static_cast<float>(stackSlot) + point.y, point.z}, 0);
  const float level[2] = {0.0f, 0.0f};
  set_direction(level);
  // Attaching again is allowed: the old parent lets go first, so the indicator does not hang under
  // two nodes.
  Remove_From_View();
  if (Scene_manager *const scene = Client_Landscape::Scene()) {
    scene->Add_Renderable(*this);
  }
  Show_Model();
}

void Indicator::Attach_To(Client_Manifestation &on, Renderable &body, const Vec3<float> &offset) {
  Take_Slot(on);
  set_position({offset.x, STACK_STEP * static_cast<float>(stackSlot) + offset.y, offset.z}, 0);
  const float level[2] = {0.0f, 0.0f};
  set_direction(level);
  Remove_From_View();
  // As a child of the body it moves with it, so the position set above is relative to the body.
  body.add_child(this);
  Show_Model();
}

void Indicator::Set_Selected(const bool flag) {
  if (flag) {
    // Full white ambient takes the place of the lighting switched off below.
    ambient = Colour(0x00FFFFFFu);
  }
  Set_Flag(LIT, !flag);
}

void Indicator::Remove_From_View() {
  if (Hierarchy *const holder = Parent()) {
    holder->remove_child(this);
  }
}

// An id without a model of its own shows the game set's stand-in model.
void Indicator::Show_Model() {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Animation_resource *model = gameSet != nullptr ? gameSet->Get_Indicator_Animation(indicatorId) : nullptr;
  if (model == nullptr && gameSet != nullptr) {
    model = gameSet->Get_Default_Animation();
  }
  Set_Flag(LIT, true);
  Set_Model(model, 0);
}
