#pragma once

#include <string>

// Turns a resource file name into the key under which every name-keyed cache
// (textures, meshes, animations, sprites, fonts) stores it: "/" becomes "\",
// "a" to "z" are upper-cased, every other byte stays. Nothing else changes,
// so two spellings share a key only when they differ in case or slashes.
void Normalise_Resource_Name(std::string &name);
