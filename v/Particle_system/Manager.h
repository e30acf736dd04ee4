#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Animation_cache;
class Game_interface;
struct Render_context;

namespace Particle_system {

class Facade_file_services;
class Particle_trail;
class Particles;
class System_definition;
class System_file_services;

// The facade's keeper of everything particle-related: the definitions read
// from ".PSystem" files, shared by path; the stores that hold particles; and
// the particle pass of every scene that draws particles, which ages, moves
// and draws those stores and the trails queued during the frame.
class Manager {
 public:
  explicit Manager(Game_interface &facade);
  // Frees the definitions still held (Free_Systems).
  ~Manager();
  Manager(const Manager &) = delete;
  Manager &operator=(const Manager &) = delete;

  // The definition read from the file at path, with one more reference
  // for the caller, which gives it back through System_definition's
  // release. The file is read on the first request only; none when it does
  // not give a complete definition (the reason is logged, naming the
  // file), and a failed path is read again on the next request. None after
  // Free_Systems.
  System_definition *Get_System(const std::string &path);
  // Called by a definition as it is destroyed: it leaves both maps.
  void Forget_System(System_definition &definition);
  // Gives back one reference taken from Get_System and clears the pointer;
  // after Free_Systems, which destroyed every definition, only clears it.
  void Release_System(System_definition *&definition);
  // How deep systems may hang in the meshes of systems.
  static constexpr size_t MAX_NESTING = 8;
  // Why the last Get_System that read a file answered none, naming the
  // file; each such answer is also traced as a warning when it is given.
  const std::string &Last_Error() const { return lastError; }

  // What files are read with: by default the facade's (its options, sprites
  // and driver); borrowed, null for the default again.
  void Set_File_Services(System_file_services *services);
  // Where "Mesh" systems take their meshes from; borrowed, none refuses
  // them.
  void Set_Animation_Cache(Animation_cache *cache);

  // Called by a store when its count leaves or returns to 0.
  void Register_Running(Particles &store);
  void Unregister_Running(Particles &store);

  // The particle pass, after a scene's tree: every running store is
  // integrated by the context's seconds and drawn, then every trail queued
  // this frame is drawn and the queue emptied. Drawn in world space.
  void Render(Render_context &context);
  // For the trail's next particle pass only; borrowed until then.
  void Queue_Trail(Particle_trail &trail);

  // Every running store loses its particles and leaves the running set;
  // for when the scenes that show them go away.
  void Release_All();
  // Destroys every definition left, at the facade's shutdown; from then on
  // no file is read and Get_System answers none.
  void Free_Systems();

  Game_interface &Facade() const { return facade; }
  // Stores holding particles, and the particles they hold, for tools.
  size_t Running_Count() const { return running.size(); }
  size_t Particle_Count() const;
  // Definitions held, and the files read so far.
  size_t System_Count() const { return paths.size(); }
  uint32_t Files_Read() const { return filesRead; }
  size_t Queued_Trails() const { return trails.size(); }

 private:
  // Keeps and traces why, and answers none.
  System_definition *Refuse(const std::string &why);

  std::vector<Particle_trail *> trails;
  // By byte-wise comparison of the paths.
  std::map<std::string, System_definition *> paths;
  std::map<const System_definition *, std::string> definitions;
  // By the order in which the stores began to run, so that the pass walks
  // them the same way on every run.
  std::map<uint64_t, Particles *> running;
  std::map<const Particles *, uint64_t> runningSerials;
  uint64_t nextRunningSerial = 0;
  Game_interface &facade;
  std::unique_ptr<Facade_file_services> facadeServices;
  System_file_services *fileServices;
  std::string lastError;
  uint32_t filesRead = 0;
  // The files being read, outermost first: a system's mesh may carry
  // systems of its own, which must not lead back to one of these.
  std::vector<std::string> reading;
  bool systemsFreed = false;
};

}  // namespace Particle_system
