#pragma once

// SIGTERM and SIGINT ask the program to end as the player closing its
// window does: the run loops end through their quit path, a game running
// is left (and saved first where the run was asked to), and nothing is cut
// off half written. The handler only notes the request; the program's own
// passes act on it.
void Install_Termination_Signal_Handler();
// Whether such a signal has come since the handler was installed.
bool Termination_Signalled();
