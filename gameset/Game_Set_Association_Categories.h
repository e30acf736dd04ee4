#pragma once

#include "clientserver/Association_Categories.h"

// The associate categories of the loaded game set, for the object bases.
class Game_Set_Association_Categories : public Association_Categories {
 public:
  int32_t Count() const override;
  int32_t Reason_Id(int32_t category) const override;
  std::string Name(int32_t category) const override;
  bool Is_Server_Only(int32_t category) const override;
};
