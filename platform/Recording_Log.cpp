/*
 * Keeps the recorded calls in one vector and recycles their storage. Clear moves emptied calls and
 * their copy buffers to spare lists, from which Add and Take_Buffers draw before anything new is
 * allocated. References and pointers to calls hold only until the next Add or Clear.
 */
#include "platform/Recording_Log.h"

#include <bit>
#include <iterator>

namespace platform {

float Recorded_Call::Float_Arg(const size_t index) const {
  // An index past the last argument gives 0 rather than failing.
  return index < args.size() ? std::bit_cast<float>(args[index]) : 0.0f;
}

std::string Recorded_Call::Text() const {
  std::string text = name + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(args[i]);
  }
  return text + ")";
}

Recorded_Call &Recording_Log::Add(const std::string_view name, const std::initializer_list<uint32_t> args) {
  if (spare.empty()) {
    calls.emplace_back();
  } else {
    // Moving the spare call keeps its string and vector storage, which the assignments below
    // refill.
    calls.push_back(std::move(spare.back()));
    spare.pop_back();
  }
  Recorded_Call &call = calls.back();
  call.name.assign(name);
  call.args.assign(args);
  call.data.clear();
  call.indices.clear();
  return call;
}

void Recording_Log::Take_Buffers(Recorded_Call &call) {
  // A capacity of 0 means the call has no buffer of its own yet; one that has keeps it.
  if (call.data.capacity() == 0 && !spareData.empty()) {
    call.data = std::move(spareData.back());
    spareData.pop_back();
    call.data.clear();
  }
  if (call.indices.capacity() == 0 && !spareIndices.empty()) {
    call.indices = std::move(spareIndices.back());
    spareIndices.pop_back();
    call.indices.clear();
  }
}

// Last call first: the next frame's calls, taken from the end, each get the
// storage of the same call of the frame before, which usually fits; its
// copies get those of the same copying call.
void Recording_Log::Clear() {
  for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
    if (call->data.capacity() != 0) {
      spareData.push_back(std::move(call->data));
      // Makes sure the capacity is 0 after the move, as Take_Buffers tests for that.
      call->data = {};
    }
    if (call->indices.capacity() != 0) {
      spareIndices.push_back(std::move(call->indices));
      call->indices = {};
    }
  }
  // Calls A, B, C are appended as C, B, A, so Add, taking from the back, hands out A first.
  spare.insert(spare.end(), std::make_move_iterator(calls.rbegin()), std::make_move_iterator(calls.rend()));
  calls.clear();
}

std::vector<std::string> Recording_Log::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(calls.size());
  for (const Recorded_Call &call : calls) {
    texts.push_back(call.Text());
  }
  return texts;
}

std::vector<const Recorded_Call *> Recording_Log::Find(const std::string_view name) const {
  std::vector<const Recorded_Call *> found;
  for (const Recorded_Call &call : calls) {
    if (call.name == name) {
      found.push_back(&call);
    }
  }
  return found;
}

size_t Recording_Log::Count(const std::string_view name) const { return Find(name).size(); }

}  // namespace platform
