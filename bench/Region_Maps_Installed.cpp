#include "orders/Region_Maps.h"

namespace {

// The benchmarks linking this load levels, whose landscapes the path
// finder's regions follow as they do in the program.
const bool REGION_MAPS_INSTALLED = (Install_Region_Maps(), true);

}  // namespace
