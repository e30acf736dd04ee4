#pragma once

#include <optional>
#include <span>
#include <string>

#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set_Association_Categories.h"
#include "gameset/Game_Set_Manifestor_Services.h"
#include "gameset/Game_Set_Reaction_Services.h"
#include "interface/Headless_Sound.h"
#include "objects/Client_Presentation.h"
#include "players/Game_Finder_Sources.h"
#include "players/Player_Building_Placement.h"

// The whole world the game runs, installed in one place: every maker,
// service, kind and source that the lower layers reach the upper ones
// through. The program and each tool that runs a world make one where they
// start and keep it for the run; a tool without a window or a sound card
// gets the same world, its models read without drawing them and its sound
// mixed to nowhere. While it
// stands, every level or game set loaded is refused, naming the service,
// when a part has been taken out again.
class Installed_World {
 public:
  // One part of the world: its name, as the refusal of a level names it,
  // how it is installed and how to tell that it is.
  struct Part {
    const char *name;
    void (*install)(Installed_World &world);
    bool (*installed)(const Installed_World &world);
  };

  // Every part, in the order installed. The kinds added to the game set's
  // stay for the process; the services are taken out again when this goes.
  static std::span<const Part> Parts();

  // withoutPart names a part left out, so that a test sees it named; empty
  // installs them all.
  explicit Installed_World(bool highQualityAnimations, const std::string &withoutPart = {});
  ~Installed_World();
  Installed_World(const Installed_World &) = delete;
  Installed_World &operator=(const Installed_World &) = delete;

  // The name of the first part that is not installed; empty when the world
  // is whole.
  std::string Missing() const;
  // The models the game sets load, read through the engine's caches; a
  // program that draws them gives them its display.
  Engine_Game_Set_Services &Models() { return models; }
  // The world's own sound where the program installed none before making
  // the world (the tools); a tool that runs a client advances it with its
  // game time. Null where the program's sound manager is the world's.
  Headless_Sound *Sound() { return sound.has_value() ? &*sound : nullptr; }

 private:
  Engine_Game_Set_Services models;
  Game_Set_Association_Categories categories;
  Game_Set_Reaction_Services reactions;
  Game_Set_Manifestor_Services manifestors;
  Player_Building_Placement placement;
  std::optional<Headless_Sound> sound;
  // Installs itself when made.
  std::optional<Client_Presentation> presentation;
  // The running server's level answers the finders of a world that no
  // game of its own stands in for.
  std::optional<Game_Finder_Sources> sources;
};
