// The registration side of reflection, for the .cpp that lists a class's
// fields and operations (TS_REFLECT). Everything here is written against the
// forward-declared JSON type and the out-of-line helpers below, so a
// registration file instantiates no JSON code and stays quick to compile.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"

namespace ts {

namespace reflect {
/// Which of FixedUpdate, Update and LateUpdate a class overrides: `&T::Update`
/// is a pointer to a member of the class that declared the Update T sees.
template <class F, class U, class L>
constexpr unsigned FrameHooksOf(void (F::*)(), void (U::*)(), void (L::*)()) {
  // An override inherited from a class between T and Component counts too, since the pointer then
  // names that class. A class that overrides only Update gives 0 | 2 | 0 = 2.
  return (std::is_same_v<F, Component> ? 0u : kHookFixedUpdate) | (std::is_same_v<U, Component> ? 0u : kHookUpdate) |
         (std::is_same_v<L, Component> ? 0u : kHookLateUpdate);
}

// Small JSON operations the templates below need, kept out of line.
void SetString(json& out, const char* text);
void SetInteger(json& out, long long value);
void MakeArray(json& out);
/// Appends a null item to the array `arr` and returns it.
json& Append(json& arr);
/// The item count of an array; false with `err` set ("expected a list, ...") otherwise.
bool ArraySize(const json& j, size_t& n, std::string& err);
const json& Item(const json& arr, size_t i);
// Even size() and indexing on a vector of json need the complete json type, so the templates that
// take call arguments go through these two instead.
size_t Count(const std::vector<json>& args);
const json& Item(const std::vector<json>& args, size_t i);
/// Reads an enum given by name or by index into `index`.
bool ReadEnum(const json& j, const char* const* names, size_t count, size_t& index, std::string& err);
void EncodeObject(RefCodec& c, const GameObject* o, json& out);
void EncodeComponent(RefCodec& c, const Component* comp, json& out);
}  // namespace reflect

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* Name() { return "enum"; }
  static constexpr size_t Count() { return std::size(EnumNames<E>::names); }
  static void Get(const E& v, RefCodec&, json& out) {
    auto i = static_cast<size_t>(v);
    // A value without a name is written as its number, so it isn't lost. A negative one works as
    // well: -1 becomes the largest size_t, fails this test, and the cast to long long gives -1
    // back.
    if (i < Count()) reflect::SetString(out, EnumNames<E>::names[i]);
    else reflect::SetInteger(out, static_cast<long long>(i));
  }
  static bool Set(E& v, const json& j, RefCodec&, std::string& err) {
    size_t i = 0;
    if (!reflect::ReadEnum(j, EnumNames<E>::names, Count(), i, err)) return false;
    v = static_cast<E>(i);
    return true;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* Name() { return "list"; }
  static void Get(const std::vector<T>& v, RefCodec& c, json& out) {
    reflect::MakeArray(out);
    // The reference from Append is used up before the next Append, which may move the array's
    // items. A list of lists works by the same call, one level deeper.
    for (const auto& e : v) FieldTraits<T>::Get(e, c, reflect::Append(out));
  }
  // All or nothing: the items are read into a fresh vector, and v is replaced only when each one
  // has converted. T must be default-constructible, and an empty array empties the list.
  static bool Set(std::vector<T>& v, const json& j, RefCodec& c, std::string& err) {
    size_t n = 0;
    if (!reflect::ArraySize(j, n, err)) return false;
    std::vector<T> out(n);
    for (size_t i = 0; i < n; ++i) {
      if (!FieldTraits<T>::Set(out[i], reflect::Item(j, i), c, err)) {
        // Each level of nesting adds its own prefix, so a bad value in the first entry of the
        // second inner list reads "item 1: item 0: ...".
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    v = std::move(out);
    return true;
  }
};

// References as fields: a path on disk, a handle in memory.
template <>
struct FieldTraits<Ref<GameObject>> {
  static constexpr const char* Name() { return "object"; }
  static void Get(const Ref<GameObject>& v, RefCodec& c, json& out) { reflect::EncodeObject(c, v.get(), out); }
  static bool Set(Ref<GameObject>& v, const json& j, RefCodec& c, std::string& err) {
    // A null result is legal here, so err alone tells a failure from a null reference. Text left
    // in it by an earlier call would make a good value look bad, hence the clear.
    err.clear();
    GameObject* o = c.DecodeObject(j, err);
    if (!err.empty()) return false;
    v = o;
    return true;
  }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* Name() { return T::StaticTypeName(); }
  static void Get(const Ref<T>& v, RefCodec& c, json& out) { reflect::EncodeComponent(c, v.get(), out); }
  static bool Set(Ref<T>& v, const json& j, RefCodec& c, std::string& err) {
    err.clear();
    Component* comp = c.DecodeComponent(j, T::StaticClass(), err);
    if (!err.empty()) return false;
    // The downcast is unchecked. It relies on the codec returning null or an object of the wanted
    // class, T::StaticClass(), or of one derived from it.
    v = static_cast<T*>(comp);
    return true;
  }
};

template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {};

namespace reflect {
/// A member pointer (or a static's address) carried as bytes, so that one
/// accessor type serves every field and its std::function code is built once,
/// in Reflection.cpp, not once per field in every registration file.
struct Member {
  // Wide enough for a pointer to a member function, which on the Itanium C++ ABI takes two words
  // (a function address and an adjustment of this); data member pointers and plain addresses need
  // less.
  unsigned char bytes[2 * sizeof(void*)];
};
template <class P>
Member Pack(P p) {
  // A wider or non-trivial pointer stops the build here instead of being cut short. The braces on
  // m zero the bytes that a smaller pointer leaves unused.
  static_assert(sizeof(P) <= sizeof(Member::bytes) && std::is_trivially_copyable_v<P>);
  Member m{};
  std::memcpy(m.bytes, &p, sizeof p);
  return m;
}
// P must be the exact type given to Pack: Member keeps no record of it, so a mismatch would go
// unnoticed. ClassBuilder ensures the match by taking the pointer and its thunk from the same
// template arguments.
template <class P>
P Unpack(const Member& m) {
  P p;
  std::memcpy(&p, m.bytes, sizeof p);
  return p;
}
using GetThunk = void (*)(const Member&, const Component* self, RefCodec&, json& out);
using SetThunk = bool (*)(const Member&, Component* self, const json&, RefCodec&, std::string& err);
using TargetThunk = Handled* (*)(const Member&, const Component* self);
using InvokeThunk = bool (*)(const Member&, Component* self, const std::vector<json>& args, RefCodec&,
                             std::string& err);
void AddField(std::vector<FieldInfo>& to, const char* name, const char* typeName, bool isStatic, const Member& m,
              GetThunk get, SetThunk set, TargetThunk target);
void AddMethod(ClassInfo& to, const char* name, std::initializer_list<const char*> paramTypes, const Member& m,
               InvokeThunk invoke);
/// Sets `err` to "takes N argument(s), got M" and returns false.
bool WrongArgCount(size_t want, size_t got, std::string& err);
/// Creates, fills (through `reflect`) and registers a class's description.
ClassInfo* RegisterClass(const char* name, const ClassInfo* base, std::unique_ptr<Component> (*create)(),
                         void (*reflect)(ClassInfo&));

// The accessors are plain functions with the types fixed as template arguments, so only the member
// pointer is data. self must really be a T, since the cast from Component does not check.
template <class T, class V>
void GetMember(const Member& m, const Component* self, RefCodec& c, json& out) {
  FieldTraits<V>::Get(static_cast<const T*>(self)->*Unpack<V T::*>(m), c, out);
}
template <class T, class V>
bool SetMember(const Member& m, Component* self, const json& j, RefCodec& c, std::string& err) {
  return FieldTraits<V>::Set(static_cast<T*>(self)->*Unpack<V T::*>(m), j, c, err);
}
template <class T, class V>
Handled* MemberTarget(const Member& m, const Component* self) {
  return (static_cast<const T*>(self)->*Unpack<V T::*>(m)).get();
}
// For statics the packed pointer is the variable's own address, so the component argument is
// ignored and may be null.
template <class V>
void GetStatic(const Member& m, const Component*, RefCodec& c, json& out) {
  FieldTraits<V>::Get(*Unpack<V*>(m), c, out);
}
template <class V>
bool SetStatic(const Member& m, Component*, const json& j, RefCodec& c, std::string& err) {
  return FieldTraits<V>::Set(*Unpack<V*>(m), j, c, err);
}
template <class V>
Handled* StaticTarget(const Member& m, const Component*) {
  return Unpack<V*>(m)->get();
}
// Converts the JSON arguments into a tuple, then calls fn with its items. A const std::string&
// parameter decays to a std::string that the tuple owns, so the reference passed on stays valid
// for the whole call. The result of fn is dropped: true means only that the call was made.
template <class T, class R, class... A, size_t... I>
bool CallWith(T* self, R (T::*fn)(A...), const std::vector<json>& args, RefCodec& c, std::string& err,
              std::index_sequence<I...>) {
  // Default arguments are not part of a member function pointer, so a caller has to pass every
  // parameter: one argument for a two-parameter operation is refused.
  if (Count(args) != sizeof...(A)) return WrongArgCount(sizeof...(A), Count(args), err);
  std::tuple<std::decay_t<A>...> values;
  // The fold runs left to right and stops converting at the first failure, so err describes that
  // argument and fn isn't called on half-read values.
  bool ok = true;
  ((ok = ok && FieldTraits<std::decay_t<A>>::Set(std::get<I>(values), Item(args, I), c, err)), ...);
  if (!ok) return false;
  (self->*fn)(std::get<I>(values)...);
  return true;
}
template <class T, class R, class... A>
bool InvokeMember(const Member& m, Component* self, const std::vector<json>& args, RefCodec& c, std::string& err) {
  return CallWith(static_cast<T*>(self), Unpack<R (T::*)(A...)>(m), args, c, err, std::index_sequence_for<A...>{});
}
}  // namespace reflect

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class V>
  ClassBuilder& Field(const char* name, V T::*member) {
    reflect::TargetThunk target = nullptr;
    // Has to be if constexpr: MemberTarget calls get() on the field, which would not compile for a
    // float or a vector.
    if constexpr (IsRefType<V>::value) target = &reflect::MemberTarget<T, V>;
    reflect::AddField(info_.fields, name, FieldTraits<V>::Name(), false, reflect::Pack(member),
                      &reflect::GetMember<T, V>, &reflect::SetMember<T, V>, target);
    return *this;
  }

  template <class V>
  ClassBuilder& Static(const char* name, V* variable) {
    reflect::TargetThunk target = nullptr;
    if constexpr (IsRefType<V>::value) target = &reflect::StaticTarget<V>;
    // The variable's address is kept in the class description and used on later calls, so it must
    // have static lifetime.
    reflect::AddField(info_.statics, name, FieldTraits<V>::Name(), true, reflect::Pack(variable),
                      &reflect::GetStatic<V>, &reflect::SetStatic<V>, target);
    return *this;
  }

  // Takes non-const member functions only; a const one has a different pointer type and does not
  // match.
  template <class R, class... A>
  ClassBuilder& Method(const char* name, R (T::*fn)(A...)) {
    reflect::AddMethod(info_, name, std::initializer_list<const char*>{FieldTraits<std::decay_t<A>>::Name()...},
                       reflect::Pack(fn), &reflect::InvokeMember<T, R, A...>);
    return *this;
  }

 private:
  ClassInfo& info_;
};

}  // namespace ts

/// In the class's .cpp: TS_REFLECT(ClassName) { c.Field("x", &ClassName::x); ... }
#define TS_REFLECT_IMPL(T, CREATE)                                                                  \
  ::ts::ClassInfo& T::StaticClass() {                                                               \
    static ::ts::ClassInfo* info =                                                                  \
        ::ts::reflect::RegisterClass(#T, &T::Super::StaticClass(), CREATE, [](::ts::ClassInfo& i) { \
          ::ts::ClassBuilder<T> b(i);                                                               \
          i.frameHooks = ::ts::reflect::FrameHooksOf(&T::FixedUpdate, &T::Update, &T::LateUpdate);  \
          i.type = &typeid(T);                                                                      \
          T::Reflect(b);                                                                            \
        });                                                                                         \
    return *info;                                                                                   \
  }                                                                                                 \
  static const ::ts::ClassInfo& ts_reflect_registrar_##T = T::StaticClass();                        \
  void T::Reflect([[maybe_unused]] ::ts::ClassBuilder<T>& c)

/// A class that only holds statics (GameEnums): TS_STATICS(Name) { c.Static("x", &Name::x); }
#define TS_STATICS(T)                                                             \
  static void ts_statics_##T(::ts::ClassBuilder<::ts::Component>& c);             \
  [[maybe_unused]] static const ::ts::ClassInfo* ts_statics_info_##T =            \
      ::ts::reflect::RegisterClass(#T, nullptr, nullptr, [](::ts::ClassInfo& i) { \
        ::ts::ClassBuilder<::ts::Component> b(i);                                 \
        ts_statics_##T(b);                                                        \
      });                                                                         \
  static void ts_statics_##T([[maybe_unused]] ::ts::ClassBuilder<::ts::Component>& c)

// T needs a default constructor. StaticClass() registers on first use, and evaluating the base's
// StaticClass() as an argument registers the base first, so the order in which files run their
// static initialisers does not matter.
#define TS_REFLECT(T) TS_REFLECT_IMPL(T, []() -> std::unique_ptr<::ts::Component> { return std::make_unique<T>(); })
#define TS_REFLECT_ABSTRACT(T) TS_REFLECT_IMPL(T, nullptr)
