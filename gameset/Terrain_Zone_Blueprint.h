#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Terrain_Zone;
class Server_Terrain_Zone;

// A kind of terrain zone: a named area that maps declare.
class Terrain_Zone_Blueprint : public Manifestor_Of<Client_Terrain_Zone, Server_Terrain_Zone> {
 public:
  explicit Terrain_Zone_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  static inline Manifestor_Mapper<Terrain_Zone_Blueprint, Client_Terrain_Zone, Server_Terrain_Zone> Registry;
};
