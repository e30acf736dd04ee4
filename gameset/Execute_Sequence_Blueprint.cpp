/*
 * Searches from the context, then makes one pass over the objects found.
 */
#include "gameset/Execute_Sequence_Blueprint.h"

void Execute_Sequence_Blueprint::Execute(Server_Side_Object *const context) {
  Server_Finder_Result_List found;
  if (context == nullptr || !Find(*context, found)) {
    return;
  }
  Run_Passes(*context, found, 1);
}
