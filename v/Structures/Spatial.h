#pragma once

#include "v/Structures/Directional.h"
#include "v/Structures/Positional.h"

// A place and a heading, shared however many ways a class reaches them.
class Spatial : public virtual Positional, public virtual Directional {};
