#pragma once

// Joins the path finder's region maps (terrain and passable) to the
// landscape's keepers, so that they are built whenever a level takes its
// landscape on. The program and the tools call it once where they start,
// before any level is loaded; calling it again adds nothing. Without it the
// maps stay empty and the landscape says so when a level takes it on.
void Install_Region_Maps();
