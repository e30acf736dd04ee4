/*
 * Keeps the one shared record of the placement under test: a check stores its candidate building
 * first, the rural rule is then answered from that record, and the cities met are gathered as
 * plain pointers.
 */
#include "players/Placement_Work_State.h"

#include "gameset/Building_Blueprint.h"

#include <algorithm>

Placement_Work_State &Placement_Work_State::Get() {
  static Placement_Work_State state;
  return state;
}

void Placement_Work_State::Set_Candidate(const Building_Blueprint *const building, const float facing) {
  candidate = building;
  candidateFacing = facing;
  candidateType = building != nullptr ? building->Get_Building_Type() : -1;
  createGatehouse = building != nullptr && building->Get_Create_Gatehouse_When_Autowalling();
}

bool Placement_Work_State::Must_Be_Outside_City() const {
  return candidateType == Building_Blueprint::RURAL || candidateType == Building_Blueprint::RURAL_CENTER;
}

void Placement_Work_State::Add_City(City *const city) {
  // A linear search lets each city in once and keeps the first-met order.
  if (std::find(touchedCities.begin(), touchedCities.end(), city) == touchedCities.end()) {
    touchedCities.push_back(city);
  }
}

void Placement_Work_State::Forget_City(const City *const city) { std::erase(touchedCities, city); }
