/*
 * Clears the shared blueprints of four entry kinds, one kind after another, so that a teardown
 * needs only one call.
 */
#include "ai/Schedule_Entry_Blueprint.h"

#include "ai/Construct_Building_Blueprint.h"
#include "ai/Grant_Building_Blueprint.h"
#include "ai/Grant_Character_Blueprint.h"
#include "ai/Spawn_Character_Blueprint.h"

void Destroy_Shared_Entry_Blueprints() {
  Construct_Building_Blueprint::Destroy_All();
  Grant_Building_Blueprint::Destroy_All();
  Grant_Character_Blueprint::Destroy_All();
  Spawn_Character_Blueprint::Destroy_All();
}
