/*
 * Finds ways along a model's attachment points and keeps count of the children using them.
 * Attach_Child and Detach_Child both rebuild the candidate paths in a local warehouse through
 * Gather_Attachment_Paths, so what lasts between calls is the parent's count per path id and the
 * child's own parent, tag and path id. Detach_Child reads that path id from the child, so it has
 * to run before a new attachment overwrites it.
 */
#include "objects/Server_Physical_Object.h"

#include "gameset/Game_Set.h"
#include "gameset/Task_Blueprint.h"
#include "orders/Attachment_Path.h"
#include "terrain/Landscape.h"

#include <array>
#include <string>

namespace {

// The point-type prefix of each category's paths; point-to-point has none.
constexpr std::array<const char *, 6> CATEGORY_PREFIXES = {nullptr, "EE_", "DE_", "AT_", "CR_", "AC_"};

// The model's point type for the category in the running game set; false
// when the category has no paths or the game set does not declare it.
bool Category_Point_Type(const int32_t category, uint32_t &typeId) {
  // The range is tested before the array is indexed: category 6 stops at the size test, while
  // category 0 is in range but stops at its null prefix.
  if (category < 0 || static_cast<size_t>(category) >= CATEGORY_PREFIXES.size() ||
      CATEGORY_PREFIXES[static_cast<size_t>(category)] == nullptr) {
    return false;
  }
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr &&
         gameSet->Find_Attachment_Point_Type(CATEGORY_PREFIXES[static_cast<size_t>(category)], typeId);
}

}  // namespace

bool Server_Physical_Object::Gather_Attachment_Paths(const int32_t category,
                                                     Attachment_Path_Warehouse &warehouse) const {
  uint32_t typeId = 0;
  if (!Category_Point_Type(category, typeId)) {
    return false;
  }
  // The model stands where the object stands.
  Emulated_renderable placed = model;
  // Only the copy is moved, so the stored model keeps its own placement.
  placed.position = position;
  placed.pitch = pitch;
  placed.heading = heading;
  std::vector<Attachment_point_place> places;
  if (placed.Attachment_Points_By_Tag(places, typeId, Landscape::Current()) == 0) {
    return false;
  }
  // Path ids count from 1, so that 0 keeps meaning "along no path" in
  // saves, which leave it out.
  for (const Attachment_point_place &place : places) {
    // Point 0 of the model becomes id 1. The path is flat: x and z are kept and the height is
    // dropped.
    warehouse.Add_Point(category, Attachment_Path_Point::From_Label(place.name, static_cast<int32_t>(place.point) + 1,
                                                                    place.position.x, place.position.z));
  }
  return true;
}

bool Server_Physical_Object::Attach_Child(Server_Physical_Object *const child, const int32_t category,
                                          std::vector<Vec2<float>> &points, const Vec2<float> &start,
                                          int32_t &pathId) {
  // Leaving comes before the search, so a child for which no path is then found ends up without a
  // parent. Detach_Child changes only the old parent's count; the child's parent and tag are
  // cleared here.
  if (child != nullptr && child->attachmentParent != nullptr) {
    std::vector<Vec2<float>> leaving;
    child->attachmentParent->Detach_Child(child, child->attachmentTag, leaving,
                                          {child->position.x, child->position.z});
    child->Set_Attachment_Parent(nullptr);
    child->attachmentTag = 0;
  }
  points.clear();
  Attachment_Path_Warehouse warehouse;
  int32_t chosen = 0;
  if (!Gather_Attachment_Paths(category, warehouse) ||
      !warehouse.Choose_Path(child, category, points, start, chosen, *this)) {
    return false;
  }
  // The caller's pathId is written only on success.
  pathId = chosen;
  if (child != nullptr) {
    // A path without an entry starts at 0, so its first counted child makes it 1.
    if (category != ATTACHMENT_ENTRY_EXIT) {
      ++attachmentReferences[chosen];
    }
    child->attachmentPathId = chosen;
    child->Set_Attachment_Parent(this);
    child->attachmentTag = category;
  }
  return true;
}

bool Server_Physical_Object::Detach_Child(Server_Physical_Object *const child, const int32_t category,
                                          std::vector<Vec2<float>> &points, const Vec2<float> &) {
  points.clear();
  Attachment_Path_Warehouse warehouse;
  if (!Gather_Attachment_Paths(category, warehouse) || child == nullptr) {
    return false;
  }
  // A count of 2 drops to 1 and stays; a count of 1 drops to 0 and its entry is erased. A missing
  // or zero entry is left alone, so no count goes negative.
  const auto count = attachmentReferences.find(child->attachmentPathId);
  if (count != attachmentReferences.end() && count->second > 0 && --count->second == 0) {
    attachmentReferences.erase(count);
  }
  // The way out is the way the child came in: the path whose first point
  // gave its id.
  const Reference_Counted_Attachment_Path *const path =
      warehouse.Find_Path_Starting_At(category, child->attachmentPathId);
  // When no path starts at that id the result is still true, with an empty list.
  if (path != nullptr) {
    for (const Attachment_Path_Point &point : path->points) {
      points.push_back({point.x, point.z});
    }
  }
  return true;
}

bool Server_Physical_Object::Attach_Along_Path(Server_Collidable *const child, const int32_t category,
                                               std::vector<Vec2<float>> &points, const Vec2<float> &start,
                                               int32_t &pathId) {
  // A child that is not a physical object casts to null, so a path is found for it but nothing is
  // counted or attached.
  return Attach_Child(dynamic_cast<Server_Physical_Object *>(child), category, points, start, pathId);
}

int32_t Server_Physical_Object::Count_Attachments_On_Path(const int32_t pathId) const {
  const auto count = attachmentReferences.find(pathId);
  return count == attachmentReferences.end() ? 0 : count->second;
}

void Server_Physical_Object::Release_Attachment_Path(const int32_t pathId) {
  // The child's own fields are not touched here, and a count already at 0 stays there.
  const auto count = attachmentReferences.find(pathId);
  if (count != attachmentReferences.end() && count->second > 0) {
    --count->second;
  }
}
