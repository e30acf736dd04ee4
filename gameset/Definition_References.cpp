/*
 * Searches the graph of finders and equations for a definition that reaches itself. Find_Cycle
 * walks both registries with one shared map of visits, and each definition entered collects its
 * direct references, which become the edges to follow.
 */
#include "gameset/Definition_References.h"

#include "gameset/Equation_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"

#include <cstddef>
#include <map>

namespace {

// A definition missing from the map has not been entered yet. ON_PATH means its references are
// still being followed, DONE that all of them were followed without meeting a cycle.
enum class Visit { ON_PATH, DONE };

struct Frame {
  const Named_Blueprint *definition;
  std::vector<const Named_Blueprint *> referenced;
  // Index of the reference to follow when this frame is on top again.
  std::size_t next = 0;
};

// Only finders and equations are ever added as references.
Frame Enter(const Named_Blueprint &definition, std::map<const Named_Blueprint *, Visit> &visits) {
  visits[&definition] = Visit::ON_PATH;
  Definition_References references;
  if (const auto *const finder = dynamic_cast<const Object_Finder_Blueprint *>(&definition)) {
    finder->Collect_References(references);
  } else if (const auto *const equation = dynamic_cast<const Equation_Blueprint *>(&definition)) {
    equation->Collect_References(references);
  }
  return {&definition, references.Get_Definitions()};
}

// Depth first with a stack of its own, so that a long chain of definitions
// cannot exhaust the call stack; a reference back onto the current path
// closes a cycle.
const Named_Blueprint *Cycle_From(const Named_Blueprint &start, std::map<const Named_Blueprint *, Visit> &visits) {
  std::vector<Frame> path;
  path.push_back(Enter(start, visits));
  while (!path.empty()) {
    Frame &top = path.back();
    if (top.next == top.referenced.size()) {
      // A later path that meets this definition skips it, so shared definitions are walked once
      // and are not mistaken for cycles.
      visits[top.definition] = Visit::DONE;
      path.pop_back();
      continue;
    }
    // The index moves on before the push below, which may reallocate the path and leave top
    // dangling.
    const Named_Blueprint *const next = top.referenced[top.next++];
    const auto visit = visits.find(next);
    if (visit == visits.end()) {
      path.push_back(Enter(*next, visits));
    } else if (visit->second == Visit::ON_PATH) {
      // For A to B to C to B this returns B, the definition that closes the cycle, and not the
      // start A.
      return next;
    }
  }
  return nullptr;
}

template <typename T>
const Named_Blueprint *Cycle_In(const Named_Blueprint_Mapper<T> &registry,
                                std::map<const Named_Blueprint *, Visit> &visits) {
  auto iterator = registry.Begin();
  while (const T *const definition = registry.Get_Next(iterator)) {
    if (visits.count(definition) == 0) {
      if (const Named_Blueprint *const cycle = Cycle_From(*definition, visits)) {
        return cycle;
      }
    }
  }
  return nullptr;
}

}  // namespace

void Definition_References::Add(const Object_Finder_Blueprint *const finder) {
  // Null is dropped here because the search dereferences each entry.
  if (finder != nullptr) {
    definitions.push_back(finder);
  }
}

void Definition_References::Add(const Equation_Blueprint *const equation) {
  if (equation != nullptr) {
    definitions.push_back(equation);
  }
}

std::string Definition_References::Find_Cycle() {
  // Shared by both searches, so equations already reached from a finder are not walked again.
  std::map<const Named_Blueprint *, Visit> visits;
  const Named_Blueprint *cycle = Cycle_In(Object_Finder_Blueprint::Registry, visits);
  if (cycle == nullptr) {
    cycle = Cycle_In(Equation_Blueprint::Registry, visits);
  }
  return cycle == nullptr ? std::string() : cycle->Get_Name();
}
