#pragma once

// The game's alert: the trumpet call, once, as a sound of the interface
// (heard wherever the camera is). Silent when sound is off or the sample is
// missing.
void Play_Trumpet_Call();
