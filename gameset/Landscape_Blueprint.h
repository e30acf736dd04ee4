/*
 * Ties the landscape kind to its client and server object classes and gives it a registry; keyword
 * parsing is inherited from the entity base.
 */
#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"

class Client_Landscape;
class Server_Landscape;

// A kind of landscape: the ground of a level.
class Landscape_Blueprint : public Manifestor_Of<Client_Landscape, Server_Landscape> {
 public:
  // The entity base is virtual, so this most derived class has to pass the parser to it directly.
  explicit Landscape_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Landscape"; }

  static inline Manifestor_Mapper<Landscape_Blueprint, Client_Landscape, Server_Landscape> Registry;
};
