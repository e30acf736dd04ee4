/*
 * Keeps its own drawing empty, whatever the base class draws.
 */
#include "PelmWindows/CPwTabPageContent.h"

void CPwTabPageContent::Draw(Draw_context &) {}
