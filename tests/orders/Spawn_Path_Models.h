/*
 * Serves a game set with one fixed building model, handed out for whatever animation is asked for.
 * The constructor builds the mesh, its attachment points and the animation bundle out of the
 * object's own members, and the loading calls return pointers to them, so the object must outlive
 * whatever holds such a pointer.
 */
#pragma once

#include "gameset/Game_Set_Services.h"
#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Attachment_point_factory.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"

#include <cstdint>
#include <memory>
#include <string>

// Every model is a building with one entry path and two spawn paths leaving
// it on opposite sides, equally far from its centre: path 1 of two steps to
// the east, path 2 of one step to the west.
class Spawn_Path_Models : public Game_Set_Services {
 public:
  static constexpr uint32_t SPAWN_TAG = 4;
  static constexpr uint32_t ENTRY_TAG = 1;

  Spawn_Path_Models() {
    // The mesh has to exist before the first Add_Point, which appends to it.
    handle.mesh = std::make_unique<Mesh>();
    Add_Point("EE_1_0", ENTRY_TAG, {0.0f, 0.0f, 6.0f});
    Add_Point("CR_1_0", SPAWN_TAG, {5.0f, 0.0f, 0.0f});
    Add_Point("CR_1_1", SPAWN_TAG, {7.0f, 0.0f, 0.0f});
    Add_Point("CR_2_0", SPAWN_TAG, {-5.0f, 0.0f, 0.0f});
    animation.length = 1000;
    model.bundle = std::make_unique<Animation_bundle>();
    model.bundle->mesh = &handle;
    model.bundle->animations.push_back(&animation);
  }
  void Begin_Pass(int32_t, const char *, uint32_t) override {}
  void Report_Progress(int32_t, uint32_t, uint32_t) override {}
  void End_Progress() override {}
  Animation_resource *Load_Animation(const std::string &, const std::string &) override { return &model; }
  // Nothing is freed, because the model is a member shared by every load.
  void Release_Animation(Animation_resource *) override {}
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *) override { return first; }
  Sound_Handle *Get_Sound_Handle(const std::string &) override { return nullptr; }
  void Release_Sound(Sound_Handle *) override {}
  // Matches the bare prefix only: "CR_" gives 4, while a full tag such as "CR_1_0" gives 9 like
  // any other name.
  uint32_t Attachment_Tag_Id(const std::string &name) override {
    return name == "CR_" ? SPAWN_TAG : name == "EE_" ? ENTRY_TAG : 9;
  }

 private:
  // Cuts the name after the three-character prefix, so "CR_1_0" is named "1_0". A tag shorter than
  // that makes substr throw.
  void Add_Point(const std::string &tag, const uint32_t tagId, const Vec3<float> &at) {
    auto point = std::make_unique<Attachment_point_factory::Manufacturer>();
    point->tag = tag;
    point->name = tag.substr(3);
    point->tagId = tagId;
    point->restKey.position = at;
    handle.mesh->attachmentPoints.push_back(std::move(point));
  }

  Mesh_handle handle;
  Animation animation;
  Animation_resource model;
};
