#include "core/File_service.h"

#include "core/File_source.h"

#include <algorithm>

File_service::~File_service() {
  while (!sources.empty()) {
    // Unlinked first: the source's own detaching then finds nothing to do.
    File_source *const source = sources.front();
    sources.erase(sources.begin());
    delete source;
  }
}

void File_service::Register(File_source *const source) { sources.push_back(source); }

void File_service::Unregister(File_source *const source) {
  const auto it = std::find(sources.begin(), sources.end(), source);
  if (it != sources.end()) {
    sources.erase(it);
  }
}
