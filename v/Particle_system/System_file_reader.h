#pragma once

#include "v/Particle_system/Colour_fn.h"
#include "v/Particle_system/Force.h"
#include "v/Particle_system/Generation_decision.h"
#include "v/Particle_system/Particles.h"
#include "v/Particle_system/Referenced_handle.h"
#include "v/Particle_system/State_generator.h"

#include <cstdint>
#include <memory>
#include <string>

class Text_File_Parser;

namespace Particle_system {

class System_definition;
class System_file_services;

// Reads a ".PSystem" file: the particle block, the generation decision and
// the state generation, in that order, each keyword on a line of its own.
// A reader fails on the first thing out of place and destroys whatever it
// had built; the error then names the file and the line.
class System_file_reader {
 public:
  // Stores above this many particles are refused: a store allocates every
  // array at its capacity when the file is read.
  static constexpr int32_t MAXIMUM_PARTICLES = 100000;

  // The services are borrowed for the reader's life.
  explicit System_file_reader(System_file_services &services);

  // Fills the definition's store, decision and state generator; the
  // store's manager is the definition's. False, with the error, when any
  // part fails; the parts read before it may stay in the definition, which
  // the caller then destroys.
  bool Read(const std::string &path, System_definition &definition, std::string &error);
  // As Read, from a parser already open (the caller owns it).
  bool Read(Text_File_Parser &parser, System_definition &definition, std::string &error);

  // The block readers; each adds its keyword table for its block and takes
  // it away again, and answers nothing, with the error, on failure.
  Counted_reference<Particles> Read_Particles(Text_File_Parser &parser, Manager &manager, std::string &error);
  std::unique_ptr<Generation_decision> Read_Decision(Text_File_Parser &parser, std::string &error);
  std::unique_ptr<State_generator> Read_State_Generator(Text_File_Parser &parser, std::string &error);
  // One force line, read with the forces table added to the caller's.
  std::unique_ptr<Force> Read_Force(Text_File_Parser &parser, std::string &error);

 private:
  System_file_services &services;
};

}  // namespace Particle_system
