#pragma once

#include "clientserver/Client_Manifestation.h"

#include <cstdint>

class Building_Marker_Blueprint;

// The replica of a building site marker: the server tells it no more than
// any object's disable state and associations.
class Client_Building_Marker : public virtual Client_Manifestation {
 public:
  static constexpr int32_t CLIENT_BUILDING_MARKER_ID = 1014;

  Client_Building_Marker(int32_t networkId, Building_Marker_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
};
