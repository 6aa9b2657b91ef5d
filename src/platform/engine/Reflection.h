// Reflection: each component class declares its fields and bindable
// operations once, by name. The scene loader, the headless runner, widget
// bindings, delays by name and diagnostics all go through it; nothing else
// hard-codes field names.
//
// Values cross the reflection boundary as JSON: numbers, strings, booleans,
// [x,y,z] for vectors, "#rrggbb" or [r,g,b,a] for colours, enum names, and
// path strings for references ("/Root/Child", "/Root/Child:Slider").
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/math/Math.h"

namespace ts {

using json = nlohmann::json;
class Component;
class GameObject;
struct ClassInfo;

/// Turns references into JSON and back. The scene loader and the runner use
/// paths; copying an object tree maps references inside the tree to the copy.
class RefCodec {
 public:
  virtual ~RefCodec() = default;
  virtual json EncodeObject(const GameObject* o) = 0;
  virtual json EncodeComponent(const Component* c) = 0;
  /// nullptr with `err` empty means "null reference"; `err` set means failure.
  virtual GameObject* DecodeObject(const json& v, std::string& err) = 0;
  virtual Component* DecodeComponent(const json& v, const ClassInfo& wanted, std::string& err) = 0;
};

/// Value conversion per field type. Specialise for new types next to them.
template <class T, class Enable = void>
struct FieldTraits;

/// Enumerations list their value names: template <> struct EnumNames<E> { static constexpr const char* names[] = {...}; };
/// names[i] is the value i.
template <class E>
struct EnumNames;

std::string JsonTypeName(const json& v);
bool ReadFloat(const json& v, float& out, std::string& err);

template <>
struct FieldTraits<bool> {
  static constexpr const char* Name() { return "bool"; }
  static json Get(const bool& v, RefCodec&) { return v; }
  static bool Set(bool& v, const json& j, RefCodec&, std::string& err) {
    if (j.is_boolean()) { v = j.get<bool>(); return true; }
    if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) { v = j.get<long long>() == 1; return true; }
    err = "expected a bool, found " + JsonTypeName(j);
    return false;
  }
};

template <>
struct FieldTraits<int> {
  static constexpr const char* Name() { return "int"; }
  static json Get(const int& v, RefCodec&) { return v; }
  static bool Set(int& v, const json& j, RefCodec&, std::string& err);
};

template <>
struct FieldTraits<float> {
  static constexpr const char* Name() { return "float"; }
  static json Get(const float& v, RefCodec&) { return v; }
  static bool Set(float& v, const json& j, RefCodec&, std::string& err) { return ReadFloat(j, v, err); }
};

template <>
struct FieldTraits<double> {
  static constexpr const char* Name() { return "double"; }
  static json Get(const double& v, RefCodec&) { return v; }
  static bool Set(double& v, const json& j, RefCodec&, std::string& err) {
    if (!j.is_number()) { err = "expected a number, found " + JsonTypeName(j); return false; }
    v = j.get<double>();
    return true;
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* Name() { return "string"; }
  static json Get(const std::string& v, RefCodec&) { return v; }
  static bool Set(std::string& v, const json& j, RefCodec&, std::string& err) {
    if (!j.is_string()) { err = "expected a string, found " + JsonTypeName(j); return false; }
    v = j.get<std::string>();
    return true;
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* Name() { return "vector"; }
  static json Get(const Vec3& v, RefCodec&) { return json::array({v.x, v.y, v.z}); }
  static bool Set(Vec3& v, const json& j, RefCodec&, std::string& err);
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* Name() { return "vector2"; }
  static json Get(const Vec2& v, RefCodec&) { return json::array({v.x, v.y}); }
  static bool Set(Vec2& v, const json& j, RefCodec&, std::string& err);
};

template <>
struct FieldTraits<Color> {
  static constexpr const char* Name() { return "colour"; }
  static json Get(const Color& v, RefCodec&) { return json::array({v.r, v.g, v.b, v.a}); }
  static bool Set(Color& v, const json& j, RefCodec&, std::string& err);
};

/// Free-form data (route descriptions and the like), kept as written.
template <>
struct FieldTraits<json> {
  static constexpr const char* Name() { return "data"; }
  static json Get(const json& v, RefCodec&) { return v; }
  static bool Set(json& v, const json& j, RefCodec&, std::string&) { v = j; return true; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr const char* Name() { return "enum"; }
  static constexpr size_t Count() { return std::size(EnumNames<E>::names); }
  static json Get(const E& v, RefCodec&) {
    auto i = static_cast<size_t>(v);
    return i < Count() ? json(EnumNames<E>::names[i]) : json(static_cast<long long>(i));
  }
  static bool Set(E& v, const json& j, RefCodec&, std::string& err) {
    if (j.is_string()) {
      for (size_t i = 0; i < Count(); ++i)
        if (j.get<std::string>() == EnumNames<E>::names[i]) { v = static_cast<E>(i); return true; }
      err = "unknown value \"" + j.get<std::string>() + "\"; expected one of";
      for (size_t i = 0; i < Count(); ++i) err += std::string(i ? ", " : " ") + EnumNames<E>::names[i];
      return false;
    }
    if (j.is_number_integer() && j.get<long long>() >= 0 && static_cast<size_t>(j.get<long long>()) < Count()) {
      v = static_cast<E>(j.get<long long>());
      return true;
    }
    err = "expected an enum value name, found " + JsonTypeName(j);
    return false;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static constexpr const char* Name() { return "list"; }
  static json Get(const std::vector<T>& v, RefCodec& c) {
    json a = json::array();
    for (const auto& e : v) a.push_back(FieldTraits<T>::Get(e, c));
    return a;
  }
  static bool Set(std::vector<T>& v, const json& j, RefCodec& c, std::string& err) {
    if (!j.is_array()) { err = "expected a list, found " + JsonTypeName(j); return false; }
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldTraits<T>::Set(out[i], j[i], c, err)) { err = "item " + std::to_string(i) + ": " + err; return false; }
    }
    v = std::move(out);
    return true;
  }
};

/// One reflected field of a component class (or a static of it).
struct FieldInfo {
  std::string name;
  std::string typeName;
  bool isStatic = false;
  std::function<json(const Component* self, RefCodec&)> get;
  std::function<bool(Component* self, const json&, RefCodec&, std::string& err)> set;
  /// For reference fields: the referenced object or component (empty when null).
  std::function<Handled*(const Component* self)> target;
};

template <class T>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<Ref<T>> : std::true_type {};

/// One bindable operation, called by name (delays, widget bindings, the runner).
struct MethodInfo {
  std::string name;
  std::vector<std::string> paramTypes;
  std::function<bool(Component* self, const std::vector<json>& args, RefCodec&, std::string& err)> invoke;
};

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract classes
  std::vector<FieldInfo> fields;
  std::vector<FieldInfo> statics;
  std::vector<MethodInfo> methods;

  bool IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (c == &other) return true;
    return false;
  }
  /// Looks through this class and its bases.
  const FieldInfo* FindField(const std::string& n) const;
  const FieldInfo* FindStatic(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  /// All instance fields, bases first.
  std::vector<const FieldInfo*> AllFields() const;
};

/// Every component class by name.
class ClassRegistry {
 public:
  static void Add(ClassInfo* info);
  static const ClassInfo* Find(const std::string& name);
  static std::vector<const ClassInfo*> All();
};

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class V>
  ClassBuilder& Field(const char* name, V T::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<V>::Name();
    f.get = [member](const Component* self, RefCodec& c) {
      return FieldTraits<V>::Get(static_cast<const T*>(self)->*member, c);
    };
    f.set = [member](Component* self, const json& j, RefCodec& c, std::string& err) {
      return FieldTraits<V>::Set(static_cast<T*>(self)->*member, j, c, err);
    };
    if constexpr (IsRefType<V>::value)
      f.target = [member](const Component* self) -> Handled* { return (static_cast<const T*>(self)->*member).get(); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class V>
  ClassBuilder& Static(const char* name, V* variable) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTraits<V>::Name();
    f.isStatic = true;
    f.get = [variable](const Component*, RefCodec& c) { return FieldTraits<V>::Get(*variable, c); };
    f.set = [variable](Component*, const json& j, RefCodec& c, std::string& err) {
      return FieldTraits<V>::Set(*variable, j, c, err);
    };
    if constexpr (IsRefType<V>::value) f.target = [variable](const Component*) -> Handled* { return variable->get(); };
    info_.statics.push_back(std::move(f));
    return *this;
  }

  template <class R, class... A>
  ClassBuilder& Method(const char* name, R (T::*fn)(A...)) {
    MethodInfo m;
    m.name = name;
    (m.paramTypes.push_back(FieldTraits<std::decay_t<A>>::Name()), ...);
    m.invoke = [fn](Component* self, const std::vector<json>& args, RefCodec& c, std::string& err) {
      return Call(static_cast<T*>(self), fn, args, c, err, std::index_sequence_for<A...>{});
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  template <class R, class... A, size_t... I>
  static bool Call(T* self, R (T::*fn)(A...), const std::vector<json>& args, RefCodec& c, std::string& err,
                   std::index_sequence<I...>) {
    if (args.size() != sizeof...(A)) {
      err = "takes " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
      return false;
    }
    std::tuple<std::decay_t<A>...> values;
    bool ok = true;
    ((ok = ok && FieldTraits<std::decay_t<A>>::Set(std::get<I>(values), args[I], c, err)), ...);
    if (!ok) return false;
    (self->*fn)(std::get<I>(values)...);
    return true;
  }
  ClassInfo& info_;
};

}  // namespace ts

/// In a component class body: TS_COMPONENT(ClassName, BaseName)
#define TS_COMPONENT(T, Base)                                                  \
 public:                                                                       \
  using Super = Base;                                                          \
  static constexpr const char* StaticTypeName() { return #T; }                \
  static ::ts::ClassInfo& StaticClass();                                       \
  const ::ts::ClassInfo& classInfo() const override { return StaticClass(); } \
  static void Reflect(::ts::ClassBuilder<T>& c);                               \
                                                                               \
 private:

/// In the class's .cpp: TS_REFLECT(ClassName) { c.Field("x", &ClassName::x); ... }
#define TS_REFLECT_IMPL(T, CREATE)                                       \
  ::ts::ClassInfo& T::StaticClass() {                                    \
    static ::ts::ClassInfo* info = [] {                                  \
      auto* i = new ::ts::ClassInfo();                                   \
      i->name = #T;                                                      \
      i->base = &T::Super::StaticClass();                                \
      i->create = CREATE;                                                \
      ::ts::ClassBuilder<T> b(*i);                                       \
      T::Reflect(b);                                                     \
      ::ts::ClassRegistry::Add(i);                                       \
      return i;                                                          \
    }();                                                                 \
    return *info;                                                        \
  }                                                                      \
  static const ::ts::ClassInfo& ts_reflect_registrar_##T = T::StaticClass(); \
  void T::Reflect([[maybe_unused]] ::ts::ClassBuilder<T>& c)

/// A class that only holds statics (GameEnums): TS_STATICS(Name) { c.Static("x", &Name::x); }
#define TS_STATICS(T)                                                        \
  static void ts_statics_##T(::ts::ClassBuilder<::ts::Component>& c);        \
  [[maybe_unused]] static const ::ts::ClassInfo* ts_statics_info_##T = [] {  \
    auto* i = new ::ts::ClassInfo();                                         \
    i->name = #T;                                                            \
    ::ts::ClassBuilder<::ts::Component> b(*i);                               \
    ts_statics_##T(b);                                                       \
    ::ts::ClassRegistry::Add(i);                                             \
    return i;                                                                \
  }();                                                                       \
  static void ts_statics_##T([[maybe_unused]] ::ts::ClassBuilder<::ts::Component>& c)

#define TS_REFLECT(T) \
  TS_REFLECT_IMPL(T, []() -> std::unique_ptr<::ts::Component> { return std::make_unique<T>(); })
#define TS_REFLECT_ABSTRACT(T) TS_REFLECT_IMPL(T, nullptr)
