/*
 * Builds a stamp-down preview that the caller owns, choosing the model before the Renderable is
 * set up.
 */
#include "gameset/Stampdown_Preview.h"

#include "gameset/Game_Set.h"
#include "v/Structures/Renderable.h"

std::unique_ptr<Renderable> Make_Stampdown_Preview_Of(Animation_resource *model) {
  if (model == nullptr) {
    const Game_Set *const gameSet = Game_Set::Get_Current();
    // Without a current game set the model stays null and is handed to Set_Model that way.
    model = gameSet != nullptr ? gameSet->Get_Default_Animation() : nullptr;
  }
  auto preview = std::make_unique<Renderable>();
  preview->Set_Model(model, 0);
  preview->set_position({0.0f, 0.0f, 0.0f}, 0);
  const float level[2] = {0.0f, 0.0f};
  preview->set_direction(level);
  preview->Set_Flag(Renderable::PICK_TARGET, false);
  return preview;
}
