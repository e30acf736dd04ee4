#include "players/Client_Object_Kinds.h"

namespace {

// The benchmarks linking this run games whose clients build the replicas
// of the world's kinds, as the programs do after installing them where
// they start.
const bool CLIENT_OBJECT_KINDS_INSTALLED = (Install_Client_Object_Kinds(), true);

}  // namespace
