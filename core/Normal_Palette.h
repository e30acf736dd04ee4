#pragma once

#include "core/Vec3.h"

#include <array>

// 256 unit directions spread over the whole sphere, through which a surface
// normal is stored in one byte: the byte is the index. Mesh data written with
// one table reads back correctly only with the same table, so the values are
// fixed for good.
extern const std::array<Vec3<float>, 256> Normal_Palette;
