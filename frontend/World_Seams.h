#pragma once

// The world's lower layers reach the layers above them through makers,
// services and kinds that those layers install. The program and the tools
// install them all here, once, before anything loads.
void Install_World_Seams();
