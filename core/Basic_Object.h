#pragma once

#include "core/OK_Object.h"
#include "core/Referenced_Object.h"

// Validity flag and reference count together. Referenced_Object is a virtual
// base so that a further derivation naming it again still has one count.
class Basic_Object : public OK_Object, public virtual Referenced_Object {};
