#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>

class Building_Blueprint;

// What the position tests of buildings and building sites need of the
// players' city managers, which belong to a subsystem built on this one: it
// installs its implementation when it starts. A city manager given to a
// server test travels as its network id. Without an implementation no
// building may be placed.
class Building_Placement_Services {
 public:
  // The flag every building position test passes to the city managers.
  static constexpr int32_t BUILDING_PLACEMENT = 1;

  virtual ~Building_Placement_Services() = default;

  // The local client's city manager judges the building at the position.
  virtual bool Client_Check_Placement(const Building_Blueprint &building, const Vec3<float> &position, float facing,
                                      int32_t extra, int32_t flag) = 0;
  // The city manager records the building that its next check is about.
  virtual void Set_Placement_Candidate(int32_t cityManager, const Building_Blueprint &building, float facing) = 0;
  virtual bool Server_Check_Placement(int32_t cityManager, const Building_Blueprint &building,
                                      const Vec3<float> &position, float facing, int32_t flag) = 0;
  // The player's text of why the last client check refused; empty after
  // an acceptance.
  virtual const std::wstring &Client_Refusal() const {
    static const std::wstring none;
    return none;
  }

  // Tells the developer trace that a building or site was refused because
  // nothing is installed.
  static void Trace_Missing(const std::string &name);

  // Null uninstalls; the caller keeps ownership.
  static void Install(Building_Placement_Services *services) { installed = services; }
  static Building_Placement_Services *Get() { return installed; }

 private:
  static inline Building_Placement_Services *installed = nullptr;
};
