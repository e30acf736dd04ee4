/*
 * Detaches renderables before the tree goes and times the passes.
 */
#include "v/Structures/Scene_root.h"

#include <vector>

Scene_root::Scene_root(const Engine_options &options, const Colour lightColour)
    : lighting(lightColour), atmosphere(options) {}

// This must run before the base destructors, while the child lists are still there.
Scene_root::~Scene_root() { Detach_Renderables(*this); }

void Scene_root::Detach_Renderables(Hierarchy &node) {
  // Copied, as removing changes the list being walked.
  const std::vector<Hierarchy *> children(node.Children().begin(), node.Children().end());
  for (Hierarchy *const child : children) {
    if (child->Get_Kind() == RENDERABLE) {
      node.remove_child(child);
    } else {
      Detach_Renderables(*child);
    }
  }
}

float Scene_root::Seconds_Since_Last_Pass(const uint32_t now) {
  if (firstPass) {
    firstPass = false;
    previousPassTime = now;
  }
  // Unsigned subtraction survives a wrap of the clock: from 0xFFFFFFF0 to 0x10 gives 32, or 0.032
  // seconds.
  const float seconds = static_cast<float>(now - previousPassTime) / 1000.0f;
  previousPassTime = now;
  return seconds;
}
