#include "platform/engine/Handle.h"

namespace ts {

std::vector<HandleTable::Slot>& HandleTable::slots() {
  // Slot 0 stays unused: a zero handle is null. Never freed, so objects that
  // outlive static destruction still find the table (and data_ never dangles).
  static std::vector<Slot>& s = *new std::vector<Slot>(1);
  return s;
}

std::vector<uint32_t>& HandleTable::freeList() {
  static std::vector<uint32_t> f;
  return f;
}

Handle HandleTable::Acquire(Handled* target) {
  auto& s = slots();
  uint32_t index;
  if (!freeList().empty()) {
    index = freeList().back();
    freeList().pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.emplace_back();
    data_ = s.data();
    size_ = s.size();
  }
  s[index].target = target;
  return {index, s[index].generation};
}

void HandleTable::Release(Handle h) {
  auto& s = slots();
  if (h.index == 0 || h.index >= s.size() || s[h.index].generation != h.generation) return;
  s[h.index].target = nullptr;
  ++s[h.index].generation;
  if (s[h.index].generation == 0) s[h.index].generation = 1;
  freeList().push_back(h.index);
}

size_t HandleTable::LiveCount() { return slots().size() - 1 - freeList().size(); }

void ThrowNullReference(const char* typeName) {
  throw NullReference(std::string("empty reference to ") + typeName + " followed");
}

}  // namespace ts
