/*
 * Fills a list box from a file search, marks the row whose name equals the stored last map name,
 * and sorts once after the rows are in.
 */
#include "frontend/Fill_Save_Game_List.h"

#include "frontend/CQvRegistryObj.h"

#include "PelmWindows/CPwListBox.h"
#include "core/File_search.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"

#include <memory>

void Fill_Save_Game_List(CPwListBox &list, const std::string &pattern) {
  if (Game_file_manager *const files = Game_file_manager::Get()) {
    Fill_Save_Game_List(list, pattern, CQvRegistryObj::Get(), *files);
  }
}

void Fill_Save_Game_List(CPwListBox &list, const std::string &pattern, CQvRegistryObj &settings,
                         Game_file_manager &files) {
  std::wstring lastName;
  settings.ReadString("", "LastMapName", lastName);
  // A null search adds no rows, but the list is still sorted.
  const std::unique_ptr<File_search> search = files.Find_Files(Ansi_To_Wide(pattern), false, true, false);
  if (search != nullptr) {
    while (const wchar_t *const name = search->Next(false, nullptr)) {
      const int32_t row = list.AddRow(name, nullptr);
      // With no stored name, nothing is selected even though the files are listed.
      if (!lastName.empty() && lastName == name) {
        list.SetSelection(row);
      }
    }
  }
  list.Sort();
}
