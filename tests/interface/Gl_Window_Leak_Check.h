#pragma once

// Called by a test that opens a GL window: its process then ends without
// the exit-time leak check, which the GL driver's own threads upset.
void Note_Gl_Window_Opened();
