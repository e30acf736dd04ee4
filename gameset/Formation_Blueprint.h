#pragma once

#include "gameset/Manifestor_Mapper.h"
#include "gameset/Manifestor_Of.h"
#include "gameset/Order_Processor_Blueprint.h"

#include <cstdint>

class Animation_resource;
class Client_Formation;
class Command_Blueprint;
class Server_Formation;

// A kind of formation: units moving and fighting in one shape, sharing the
// damage they take and shown under a banner of their own.
class Formation_Blueprint : public Manifestor_Of<Client_Formation, Server_Formation>, public Order_Processor_Blueprint {
 public:
  // Every formation kind gets an indicator tag of its own for its banner.
  explicit Formation_Blueprint(Text_File_Parser &parser);
  // The banner stays with the game set's indicator animations.
  ~Formation_Blueprint() override = default;
  Formation_Blueprint(const Formation_Blueprint &) = delete;
  Formation_Blueprint &operator=(const Formation_Blueprint &) = delete;

  const char *Get_Type_Name() const override { return "Formation"; }
  // Its own words, then those of every entity kind, then commands and items.
  bool Parse_Keyword(Text_File_Parser &parser) override;
  // Finds the command of the formation's own name; the offered commands keep
  // the order of their lines.
  void Late_Resolve() override;

  float Get_Damage_Share_Percentage() const { return damageSharePercentage; }
  int32_t Get_Number_Of_Damage_Sharers() const { return numberOfDamageSharers; }
  int32_t Get_Banner_Tag() const { return bannerTag; }
  // Null when the last banner file did not load. The game set holds it.
  Animation_resource *Get_Banner_Animation() const { return bannerAnimation; }
  // Null when no command bears the formation's name.
  Command_Blueprint *Get_Formation_Command() const { return formationCommand; }

  using Order_Processor_Blueprint::Get_Offered_Command;
  // The n-th command (from 0) the interface offers for a formation whose
  // first member is of the `leader` kind: of the formation's commands in
  // their order, those every formation offers and those the leader's kind
  // takes. Null for a formation without members (no leader) and past the
  // last.
  Command_Blueprint *Get_Offered_Command(const Manifestor_Blueprint *leader, int32_t n) const;

  static inline Manifestor_Mapper<Formation_Blueprint, Client_Formation, Server_Formation> Registry;

 private:
  void Parse_Represent_As(Text_File_Parser &parser);

  float damageSharePercentage = 0.0f;
  int32_t numberOfDamageSharers = 0;
  int32_t bannerTag = -1;
  Animation_resource *bannerAnimation = nullptr;
  Command_Blueprint *formationCommand = nullptr;
};
