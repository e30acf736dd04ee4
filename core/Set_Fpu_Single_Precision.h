#pragma once

// Puts the float unit into the state that all float code of the game assumes:
// round to nearest with every exception masked, so that floors computed by
// rounding and correcting, and results shared between server and client, come
// out the same everywhere. The control register is written only when it
// differs. Float arithmetic here is single precision by instruction, so there
// is no precision field to narrow.
void Set_Fpu_Single_Precision();
