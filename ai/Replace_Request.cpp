/*
 * Keeps a loss together with the entry that makes it good, and tells a lost character by the
 * blueprint's dynamic type.
 */
#include "ai/Replace_Request.h"

#include "ai/Schedule_Entry.h"
#include "gameset/Character_Blueprint.h"

Replace_Request::Replace_Request(Server_Settlement *const settlement, const Blueprint *const lostBlueprint,
                                 std::unique_ptr<Schedule_Entry> entry)
    : settlement(settlement), lostBlueprint(lostBlueprint), entry(std::move(entry)) {}

// Defined here because destroying the owned entry needs the full Schedule_Entry type, which the
// header only declares.
Replace_Request::~Replace_Request() = default;

bool Replace_Request::Is_Character_Lost() const {
  return dynamic_cast<const Character_Blueprint *>(lostBlueprint) != nullptr;
}
