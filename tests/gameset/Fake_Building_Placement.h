/*
 * Replaces the placement services during a test and keeps a written log of the calls made to them.
 * Constructing the object installs it and destroying it leaves no services installed, so it must
 * outlive the code that calls it. A test fills the list of refused names beforehand and reads the
 * log afterwards.
 */
#pragma once

#include "gameset/Building_Blueprint.h"
#include "gameset/Building_Placement_Services.h"

#include <string>
#include <vector>

// Stands in for the city managers: writes down every call as one line and
// refuses the buildings it is told to refuse.
class Fake_Building_Placement : public Building_Placement_Services {
 public:
  // The destructor installs null and does not bring back an earlier object, so use one at a time.
  Fake_Building_Placement() { Install(this); }
  ~Fake_Building_Placement() override { Install(nullptr); }
  // The installed pointer is to this very object, so a copy would not be the one receiving calls,
  // and destroying it would uninstall the original.
  Fake_Building_Placement(const Fake_Building_Placement &) = delete;
  Fake_Building_Placement &operator=(const Fake_Building_Placement &) = delete;

  bool Client_Check_Placement(const Building_Blueprint &building, const Vec3<float> &position, const float facing,
                              const int32_t extra, const int32_t flag) override {
    // std::to_string writes floats with six decimals, so an extra of 3 reads "3" but a facing of
    // 1.5 reads "1.500000".
    calls.push_back("client " + building.Get_Name() + Describe(position, facing) + " extra " +
                    std::to_string(extra) + " flag " + std::to_string(flag));
    return !Refused(building);
  }
  void Set_Placement_Candidate(const int32_t cityManager, const Building_Blueprint &building,
                               const float facing) override {
    calls.push_back("candidate " + std::to_string(cityManager) + " " + building.Get_Name() + " " +
                    std::to_string(facing));
  }
  bool Server_Check_Placement(const int32_t cityManager, const Building_Blueprint &building,
                              const Vec3<float> &position, const float facing, const int32_t flag) override {
    calls.push_back("server " + std::to_string(cityManager) + " " + building.Get_Name() + Describe(position, facing) +
                    " flag " + std::to_string(flag));
    return !Refused(building);
  }

  std::vector<std::string> refused;
  std::vector<std::string> calls;

 private:
  // Compares whole names with case, so "hall" does not refuse "Hall".
  bool Refused(const Building_Blueprint &building) const {
    for (const std::string &name : refused) {
      if (name == building.Get_Name()) {
        return true;
      }
    }
    return false;
  }
  // Height is left out of the text; only x and z are written.
  static std::string Describe(const Vec3<float> &position, const float facing) {
    return " at " + std::to_string(position.x) + " " + std::to_string(position.z) + " facing " +
           std::to_string(facing);
  }
};
