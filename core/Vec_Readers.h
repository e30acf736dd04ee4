#pragma once

#include "core/Vec2.h"
#include "core/Vec3.h"

#include <cstddef>
#include <span>

class Random_access_file;

// Vectors stored in binary files: little-endian IEEE single floats, x first.
// Each reads at the cursor into bytes and advances it past what it read; when
// too few bytes remain it reads nothing, leaves out and the cursor as they
// were, and returns false.
bool Read_Vec2_Binary(Vec2<float> &out, std::span<const uInt8> bytes, std::size_t &cursor);
bool Read_Vec3_Binary(Vec3<float> &out, std::span<const uInt8> bytes, std::size_t &cursor);

// The same from a file's cursor.
bool Read_Vec2_Binary(Vec2<float> &out, Random_access_file &reader);
bool Read_Vec3_Binary(Vec3<float> &out, Random_access_file &reader);
