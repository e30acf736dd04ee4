#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>

// CHANGE_DIPLOMATIC_STATUS first second "status": the player of each
// object of the second list takes the status toward the player of each
// object of the first, and its client is told each time.
class Change_Diplomatic_Status_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_STATUS_CHANGED = 27;
  // Invalid when a finder does not read or the status is not on the ladder.
  explicit Change_Diplomatic_Status_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

  int32_t Get_Status() const { return status; }

 private:
  const Object_Finder_Blueprint *secondFinder = nullptr;
  int32_t status = -1;
};
