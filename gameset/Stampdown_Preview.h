#pragma once

#include <memory>

class Renderable;
struct Animation_resource;

// A stamp-down preview showing the model, or the game set's default model
// when null: at the origin with heading 0, not pickable, in no scene yet.
std::unique_ptr<Renderable> Make_Stampdown_Preview_Of(Animation_resource *model);
