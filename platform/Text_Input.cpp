/*
 * Forwards both calls to the single shared Input_Method and keeps no state.
 */
#include "platform/Text_Input.h"

#include "platform/Input_Method.h"

namespace platform {

void Start_Text_Input() { Input_Method::Instance().Start(); }

void Stop_Text_Input() { Input_Method::Instance().Stop(); }

}  // namespace platform
