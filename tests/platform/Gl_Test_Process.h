#pragma once

// Called by every test that opens a GL window, once the window is open.
void Note_Gl_Window_Opened();
