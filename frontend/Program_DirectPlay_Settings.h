#pragma once

#include "clientserver/DirectPlay_Settings.h"

// The settings every session this program makes starts from: the session
// port, the program's network version and the current profile's GUID (zero
// without a profile).
DirectPlay_Settings Program_DirectPlay_Settings();
