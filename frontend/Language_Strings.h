#pragma once

#include "core/CStringTable.h"

// The player's texts of the installed language, loaded once at start-up;
// every caption, title, tooltip and message of the front end is looked up
// here.
CStringTable &Language_Strings();
