#pragma once

#include "gameset/Building_Placement_Services.h"
#include "terrain/Landscape_Placement_Services.h"

#include <cstdint>
#include <string>

class Footprint_Blueprint;

// The players' city managers as the building position tests meet them: a
// building stands where the tile rules of its footprint take it on the
// landscape and the player's city rules allow it. One record of the
// building being placed serves the client and the server, which both run on
// the main thread. Cities keep no area yet, so the city rules judge every
// player as one without a city: a civic building is refused for want of
// one, a civic centre founds its city without a wall and nothing is inside a
// city. Server refusals go to the developer trace with their reason.
class Player_Building_Placement : public Landscape_Placement_Services, public Building_Placement_Services {
 public:
  static constexpr const char *MUST_BE_CONNECTED = "BUILDING_PLACEMENT_THIS_BUILDING_MUST_BE_CONNECTED_TO_A_CITY";
  static constexpr const char *RURAL_INSIDE = "BUILDING_PLACEMENT_THERE_IS_A_RURAL_BUILDING_INSIDE_THIS_PERIMETER";

  // Building_Placement_Services
  bool Client_Check_Placement(const Building_Blueprint &building, const Vec3<float> &position, float facing,
                              int32_t extra, int32_t flag) override;
  void Set_Placement_Candidate(int32_t cityManager, const Building_Blueprint &building, float facing) override;
  bool Server_Check_Placement(int32_t cityManager, const Building_Blueprint &building, const Vec3<float> &position,
                              float facing, int32_t flag) override;
  const std::wstring &Client_Refusal() const override { return clientRefusal; }

  // Placement_Check_Services: the building last recorded.
  Placement_Candidate Get_Client_Candidate() override { return candidate; }
  Placement_Candidate Get_Server_Candidate(int32_t) override { return candidate; }

 private:
  // The city rules of a building whose footprint reaches out of every city,
  // over the perimeter its wall would take; null when they accept, else
  // the refusal's key. The server looks for the player's rural buildings in
  // the perimeter; the client, whose tiles list no objects, cannot.
  const char *City_Rule(const Building_Blueprint &building, Footprint_Blueprint &footprint, float facing,
                        int32_t cityManager, bool server);
  // Whether one of the player's rural buildings stands on the server tiles
  // between the perimeter's corners.
  static bool Has_Rural_Building_In_Perimeter(int32_t cityManager);
  static void Trace_Refusal(int32_t cityManager, const Building_Blueprint &building, const Vec3<float> &position,
                            const char *reason);
  void Write_Client_Refusal(const char *key);

  Placement_Candidate candidate;
  std::wstring clientRefusal;
};
