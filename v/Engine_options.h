#pragma once

#include "v/Rasteriser/DirectX_8/Engine_options.h"
