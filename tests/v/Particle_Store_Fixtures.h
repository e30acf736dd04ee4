#pragma once

#include "Engine_Fixture.h"

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/Random_generators.h"
#include "v/Particle_system/Referenced_handle.h"
#include "v/Particle_system/System_file_services.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Sprite.h"

#include <memory>
#include <string>
#include <vector>

// A store that counts its draws instead of drawing.
class Test_store : public Particle_system::Particles {
 public:
  using Particles::Particles;
  void Draw(Render_context &) override { ++draws; }
  int draws = 0;
};

// A spinning, scaled store (what sprites use), drawing nothing.
class Test_spinning_store : public Particle_system::One_axis_of_rotation_particles {
 public:
  using One_axis_of_rotation_particles::One_axis_of_rotation_particles;
  void Draw(Render_context &) override {}
};

// The counterpart with two rotation axes; with an empty Draw its inherited state can be exercised
// without a renderer.
class Test_two_axis_store : public Particle_system::Two_axis_of_rotation_particles {
 public:
  using Two_axis_of_rotation_particles::Two_axis_of_rotation_particles;
  void Draw(Render_context &) override {}
};

inline std::unique_ptr<Particle_system::Colour_fn> White_colour() {
  return std::make_unique<Particle_system::Static_colour>(Particle_system::Constant_colour(Colour::White));
}

// A store of the capacity and maximum age, with no forces, outside any
// running set unless given a manager.
inline Particle_system::Counted_reference<Test_store> Make_store(const uint32_t capacity, const uint32_t maximumAge,
                                                                 Particle_system::Manager *manager = nullptr) {
  // An empty force list that lives only for this call.
  const std::vector<std::unique_ptr<Particle_system::Force>> none;
  return Particle_system::Counted_reference<Test_store>::Adopt(
      new Test_store(0, maximumAge, White_colour(), none, capacity, manager));
}

// Services that make test stores and hand out one sprite, and remember what
// the reader asked for.
class Fake_file_services : public Particle_system::System_file_services {
 public:
  float Gravity() const override { return gravity; }
  Sprite *Load_Sprite(const std::string &fileName, std::string &error) override {
    // Recorded before the outcome is decided, so names whose load fails are listed too.
    spriteNames.push_back(fileName);
    if (!spriteLoads) {
      error = "no sprite '" + fileName + "'";
      return nullptr;
    }
    ++spritesHeld;
    // The one sprite is a member of this object: every successful load returns the same address,
    // and the caller must neither delete it nor use it after the services are gone.
    return &sprite;
  }
  void Free_Sprite(Sprite *&handle) override {
    // Counts down without looking at the handle, so a free with no matching load shows up as a
    // negative spritesHeld.
    --spritesHeld;
    handle = nullptr;
  }
  Mesh_handle *Load_Mesh(const std::string &fileName, std::string &error) override {
    error = "no mesh '" + fileName + "'";
    return nullptr;
  }
  void Release_Mesh(Mesh_handle *&mesh) override { mesh = nullptr; }
  Particle_system::Particles *Create_Store(Particle_system::Store_request &request,
                                           Particle_system::Manager &manager, std::string &error) override {
    // The request is noted before it can be refused, so a test can check what was asked for even
    // when no store is made.
    kind = request.kind;
    minimumAge = request.minimumAge;
    maximumAge = request.maximumAge;
    rateMinimum = request.rateMinimum;
    rateRange = request.rateRange;
    scales = request.scales;
    // On refusal the request keeps its sprite and colour, leaving the caller to free the sprite: a
    // load makes the count 1 and that free brings it back to 0.
    if (!storesMade) {
      error = "refused";
      return nullptr;
    }
    if (request.kind == Particle_system::Store_kind::SPRITES) {
      // The store takes the sprite over.
      --spritesHeld;
      // Cleared so that the caller does not free the sprite as well, which would take the count
      // from 0 to -1.
      request.sprite = nullptr;
      return new Test_spinning_store(request.minimumAge, request.maximumAge, std::move(request.colour),
                                     request.forces, request.capacity, &manager, request.scales,
                                     request.rateMinimum, request.rateRange);
    }
    return new Test_store(request.minimumAge, request.maximumAge, std::move(request.colour), request.forces,
                          request.capacity, &manager);
  }

  float gravity = -9.81f;
  bool spriteLoads = true;
  // A switch that lets Create_Store succeed, not a count of stores.
  bool storesMade = true;
  Sprite sprite;
  // Loads minus frees and takeovers; 0 at the end means that no sprite was leaked or freed twice.
  int spritesHeld = 0;
  std::vector<std::string> spriteNames;
  Particle_system::Store_kind kind = Particle_system::Store_kind::POINTS;
  uint32_t minimumAge = 0;
  uint32_t maximumAge = 0;
  float rateMinimum = 0.0f;
  float rateRange = 0.0f;
  Particle_system::Scale_gradient scales;
};

// A facade with no display, owning the particle manager the stores run in.
class Particle_Fixture : public Engine_Fixture {
 protected:
  // The random source is shared by all tests in the process, so it is reset here to keep a test's
  // draws independent of the tests run before it.
  Particle_Fixture() : facade(options, services, Take_System()) { Particle_system::Random.Reset(); }

  Particle_system::Manager &Manager() { return facade.Particle_manager(); }

  Game_interface facade;
  Render_context context;
};
