/*
 * Defines the shared generator; constinit seeds it before any dynamic initializer can draw.
 */
#include "core/Lcg_Random.h"

constinit Lcg_Random Global_Random{GLOBAL_RANDOM_SEED};
