#pragma once

#include "gameset/Named_Blueprint_Mapper.h"

// The registry of an entity kind, whose blueprints make the kind's client
// and server objects.
template <typename T, typename Client_Class, typename Server_Class>
class Manifestor_Mapper : public Named_Blueprint_Mapper<T> {};
