#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>

// Sets a widget's four edges, each measured in its own mode.
inline void Place_Edges(CPwWidget &widget, const int32_t left, const int32_t leftMode, const int32_t top,
                        const int32_t topMode, const int32_t right, const int32_t rightMode, const int32_t bottom,
                        const int32_t bottomMode) {
  widget.SetLeft(left, leftMode);
  widget.SetTop(top, topMode);
  widget.SetRight(right, rightMode);
  widget.SetBottom(bottom, bottomMode);
}

// Sets a widget's four edges as offsets from its parent's centre.
inline void Place_From_Centre(CPwWidget &widget, const int32_t left, const int32_t top, const int32_t right,
                              const int32_t bottom) {
  constexpr int32_t CENTRE = CPwWidget::EDGE_FROM_CENTRE;
  Place_Edges(widget, left, CENTRE, top, CENTRE, right, CENTRE, bottom, CENTRE);
}
