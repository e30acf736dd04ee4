#pragma once

#include "v/Structures/Renderable.h"

#include <cstddef>
#include <set>

class Client_Side_Object;
class Schematic;

// The client's short-lived overlay: what client objects add lives until the
// next client update clears it. Owns what it holds.
class Schematic_Manager {
 public:
  Schematic_Manager() = default;
  // Deletes everything it holds.
  ~Schematic_Manager();
  Schematic_Manager(const Schematic_Manager &) = delete;
  Schematic_Manager &operator=(const Schematic_Manager &) = delete;

  // Takes the renderable over (once) and shows or hides it with the manager.
  void Add(Renderable *renderable);
  // The first schematic standing for the object, or null.
  Schematic *Find(const Client_Side_Object *object) const;
  // Hands the renderable back to the caller, undeleted.
  void Remove(Renderable *renderable);
  // Deletes everything it holds.
  void Clear();

  bool Shown() const { return shown; }
  void Set_Shown(bool on) { shown = on; }
  size_t Size() const { return renderables.size(); }

 private:
  struct By_Creation {
    bool operator()(const Renderable *a, const Renderable *b) const {
      return a->Creation_Serial() < b->Creation_Serial();
    }
  };

  std::set<Renderable *, By_Creation> renderables;
  bool shown = true;
};
