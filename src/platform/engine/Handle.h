// Generational handles for scene objects and components.
// Every live object and component owns a slot in one table; a handle is the
// slot index plus the slot's generation. Destroying the target bumps the
// generation, so every handle to it reads empty from then on and nothing
// dangling is ever followed. Index 0 is never used, so a zero handle is null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace ts {

class Handled;

struct Handle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const Handle&) const = default;
};

/// The slot table. Slots are reused through a free list.
class HandleTable {
 public:
  static Handle Acquire(Handled* target);
  static void Release(Handle h);
  static Handled* Resolve(Handle h) {
    // Every Ref reads through here, many times a frame: no call, no guard.
    if (h.index == 0 || h.index >= size_) return nullptr;
    const Slot& s = data_[h.index];
    return s.generation == h.generation ? s.target : nullptr;
  }
  static size_t LiveCount();

 private:
  struct Slot {
    Handled* target = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
  static std::vector<uint32_t>& freeList();
  // slots()'s storage as of its last growth. Constant-initialised, so it reads
  // as empty (every handle null) before any slot exists, whatever the order of
  // static initialisation.
  static inline constinit const Slot* data_ = nullptr;
  static inline constinit size_t size_ = 0;
};

/// Base of everything a handle can name.
class Handled {
 public:
  Handled() : handle_(HandleTable::Acquire(this)) {}
  Handled(const Handled&) = delete;
  Handled& operator=(const Handled&) = delete;
  virtual ~Handled() { HandleTable::Release(handle_); }
  Handle handle() const { return handle_; }

 private:
  Handle handle_;
};

[[noreturn]] void ThrowNullReference(const char* typeName);

/// A reference that reads empty once its target is destroyed.
/// Following an empty reference throws NullReference (caught and logged by
/// the frame loop) instead of touching freed memory.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : h_(p ? static_cast<const Handled*>(p)->handle() : Handle{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : h_(o.handle()) {}

  T* get() const { return static_cast<T*>(HandleTable::Resolve(h_)); }
  T* operator->() const {
    T* p = get();
    if (!p) ThrowNullReference(T::StaticTypeName());
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  Handle handle() const { return h_; }
  void reset() { h_ = {}; }

 private:
  Handle h_;
};

}  // namespace ts
