/*
 * Draws a landscape's children with this node named in the context, and keeps the decals that lie
 * on it. The previous landscape node is put back afterwards, so nested landscapes do not disturb
 * the outer one. Decals are filed first by pass and then by sprite, and a group exists only while
 * it holds a decal.
 */
#include "v/Structures/Ground_scene_node.h"

#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable_decal.h"

#include <algorithm>

void Ground_scene_node::render(Render_context &context) {
  Ground_scene_node *const outer = context.landscapeNode;
  context.landscapeNode = this;
  Ordered_scene_node::render(context);
  context.landscapeNode = outer;
}

void Ground_scene_node::Add_Decal(Renderable_decal &decal) {
  std::vector<Decal_group> &groups = decalGroups[decal.Flags() & Renderable_decal::WATER_PASS];
  auto group = std::find_if(groups.begin(), groups.end(),
                            [&](const Decal_group &g) { return g.sprite == decal.Get_Sprite(); });
  if (group == groups.end()) {
    group = groups.insert(groups.end(), Decal_group{decal.Get_Sprite(), {}});
  }
  if (std::find(group->decals.begin(), group->decals.end(), &decal) == group->decals.end()) {
    group->decals.push_back(&decal);
  }
}

// Searches by address within the list its flags select, so the pass bit must not change between
// adding and removing.
void Ground_scene_node::Remove_Decal(Renderable_decal &decal) {
  std::vector<Decal_group> &groups = decalGroups[decal.Flags() & Renderable_decal::WATER_PASS];
  for (auto group = groups.begin(); group != groups.end(); ++group) {
    const auto entry = std::find(group->decals.begin(), group->decals.end(), &decal);
    if (entry == group->decals.end()) {
      continue;
    }
    group->decals.erase(entry);
    if (group->decals.empty()) {
      // Erasing invalidates the group iterator, so the loop must end here.
      groups.erase(group);
    }
    return;
  }
}
