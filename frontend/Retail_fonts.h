#pragma once

// The game's fonts by the parts of the interface that use them. Windows and
// controls of the front end and the in-game windows derive from it to name
// their fonts; it holds no data.
class Retail_fonts {
 public:
  // Tooltips, the small texts of lobbies, lists and in-game text windows.
  static constexpr const char *morpheus_15 = "Fonts\\Morpheus\\15\\Morpheus - 15";
  // Message boxes, buttons, dialogs and most labels.
  static constexpr const char *morpheus_20 = "Fonts\\Morpheus\\20\\Morpheus - 20";
  // Titles of the in-game windows.
  static constexpr const char *morpheus_30 = "Fonts\\Morpheus\\30\\Morpheus - 30";
  static constexpr const char *morpheus_40 = "Fonts\\Morpheus\\40\\Morpheus - 40";
  // The title of every menu window.
  static constexpr const char *morpheus_50 = "Fonts\\Morpheus\\50\\Morpheus - 50";
  // The title of every button menu.
  static constexpr const char *morpheus_61 = "Fonts\\Morpheus\\61\\Morpheus - 61";
  // List rows and edit boxes.
  static constexpr const char *proportional_15 = "Fonts\\Proportional\\15\\Proportional - 15";
  // Larger list and edit texts.
  static constexpr const char *proportional_20 = "Fonts\\Proportional\\20\\Proportional - 20";
};
