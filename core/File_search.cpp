/*
 * The base search lists nothing: its first call already ends it.
 */
#include "core/File_search.h"

const wchar_t *File_search::Next(bool, bool *) { return nullptr; }
