#pragma once

namespace platform {

// Whether either Ctrl key is down at the moment of the call, as the
// keyboard last reported it.
bool Is_Control_Down();

}  // namespace platform
