#include "orders/Region_Maps.h"

namespace {

// The tests linking this walk units over landscapes that levels take on, as
// the programs do after installing the path finder's regions where they
// start.
const bool REGION_MAPS_INSTALLED = (Install_Region_Maps(), true);

}  // namespace
