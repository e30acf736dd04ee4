#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"
#include "frontend/Retail_fonts.h"

#include <cstdint>
#include <memory>
#include <string>

class CPwButton;
class CPwEditBox;
class CPwListBox;

// The save dialog of a single-player game, run modally from the in-game
// menu: lists the saved games, proposes a name from the running level,
// asks before overwriting and asks the server to write the save (0x68).
class CRetailSaveGame : public CPwWindow, public Retail_fonts {
 public:
  static constexpr size_t NAME_LIMIT = 64;
  static constexpr uint8_t MESSAGE_SAVE_AS = 0x68;

  CRetailSaveGame();

  void OnCreate() override;
  void OnDestroy() override;
  void OnShow() override;
  void OnHide() override;
  // The base close (the window hides), then the dialog's modal loop ends.
  int32_t Close(CPwWidget *sender) override;

  int32_t On_Select(CPwWidget *sender);
  int32_t Save(CPwWidget *sender);
  int32_t Cancel(CPwWidget *sender);

  CPwEditBox *Name_Box() const { return nameBox; }
  CPwListBox *List() const { return list; }
  // The path of the last save asked for; empty until one is.
  const std::wstring &Save_Path() const { return savePath; }

  // "Save_Games\\" and the typed name, with ".sav" appended unless the part
  // from the name's last point is exactly ".sav".
  static std::wstring Path_For(const std::wstring &typed);
  // Whether a typed name stays a file inside "Save_Games": no separator,
  // drive colon or "..", none of the characters the name box refuses, and
  // no point first.
  static bool Is_Acceptable_Name(const std::wstring &typed);
  // The name proposed for the running game's file: its path less
  // "Save_Games\\", a known level's shown name, cut at its last point and
  // to NAME_LIMIT characters.
  static std::wstring Proposed_Name(const std::wstring &gameFile);

 protected:
  ~CRetailSaveGame() override;

 private:
  CPwEditBox *nameBox = nullptr;
  CPwButton *saveButton = nullptr;
  CPwButton *cancelButton = nullptr;
  CPwListBox *list = nullptr;
  std::unique_ptr<TPwCommand<CRetailSaveGame>> selectCommand;
  std::unique_ptr<TPwCommand<CRetailSaveGame>> saveCommand;
  std::unique_ptr<TPwCommand<CRetailSaveGame>> cancelCommand;
  std::wstring savePath;
};
