/*
 * Runs the search on each member while being constructed, gathers the paths in a private tree, and
 * lets Next read that tree. Later changes in the members therefore do not show in a search already
 * made.
 */
#include "core/File_search_multiple.h"

#include "core/File_record.h"
#include "core/File_search_multiple_file_source.h"
#include "core/File_search_recursive.h"
#include "core/Multiple_file_source.h"

File_search_multiple::File_search_multiple(Multiple_file_source &list, const std::wstring &pattern,
                                           const bool recursive, const bool files, const bool directories) {
  // With no member there is no service to build the view on; inner stays null and Next ends at
  // once.
  if (list.Members().empty()) {
    return;
  }
  view = new File_search_multiple_file_source(list.Members().front()->Get_Service());
  for (File_source *const member : list.Members()) {
    Merge_Member(*member, pattern, recursive, files, directories);
  }
  // This also serves a non-recursive request, as the view then holds only what the members listed
  // without descending.
  inner = std::make_unique<File_search_recursive>(*view, pattern, files, directories);
}

File_search_multiple::~File_search_multiple() {
  // inner reads from the view, so it has to go before the view does.
  inner.reset();
  delete view;
}

void File_search_multiple::Merge_Member(File_source &member, const std::wstring &pattern, const bool recursive,
                                        const bool files, const bool directories) {
  const std::unique_ptr<File_search> search = member.Search(pattern, recursive, files, directories);
  if (!search) {
    return;
  }
  bool isDirectory = false;
  for (const wchar_t *result = search->Next(true, &isDirectory); result != nullptr;
       result = search->Next(true, &isDirectory)) {
    const std::wstring path(result);
    if (isDirectory) {
      view->Walk_Path(path, true);
    } else if (view->Find_File_Record(path) == nullptr) {
      view->Add_Record(new File_record, path);
    }
  }
}

const wchar_t *File_search_multiple::Next(const bool withPath, bool *const isDirectory) {
  return inner ? inner->Next(withPath, isDirectory) : nullptr;
}
