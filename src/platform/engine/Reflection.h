// Reflection: each component class declares its fields and bindable
// operations once, by name. The scene loader, the headless runner, widget
// bindings, delays by name and diagnostics all go through it; nothing else
// hard-codes field names.
//
// Values cross the reflection boundary as JSON: numbers, strings, booleans,
// [x,y,z] for vectors, "#rrggbb" or [r,g,b,a] for colours, enum names, and
// path strings for references ("/Root/Child", "/Root/Child:Slider").
//
// This header is what component headers see, so it only forward-declares the
// JSON library: the conversions live out of line in Reflection.cpp. The
// registration side (ClassBuilder, TS_REFLECT) is in ReflectionBuilder.h, and
// a file that reads or builds JSON values includes <nlohmann/json.hpp> itself.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/math/Math.h"

namespace ts {

using json = nlohmann::json;
class Component;
class GameObject;
struct ClassInfo;
template <class T>
class ClassBuilder;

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

/// Reads and writes every reference as null: for calls and reads that carry none.
class NullRefCodec final : public RefCodec {
 public:
  json EncodeObject(const GameObject*) override;
  json EncodeComponent(const Component*) override;
  GameObject* DecodeObject(const json&, std::string&) override { return nullptr; }
  Component* DecodeComponent(const json&, const ClassInfo&, std::string&) override { return nullptr; }
};

/// A JSON value held by a component or a plain struct whose header must not
/// pull in the JSON library (free-form data such as a rail's pieces). Copies
/// deep; an empty box reads as null.
class JsonBox {
 public:
  JsonBox();
  JsonBox(const json& v);  // NOLINT: a box stands in for its value
  JsonBox(const JsonBox& o);
  JsonBox(JsonBox&& o) noexcept;
  JsonBox& operator=(const JsonBox& o);
  JsonBox& operator=(JsonBox&& o) noexcept;
  JsonBox& operator=(const json& v);
  ~JsonBox();
  static JsonBox Array();
  static JsonBox Object();

  const json& value() const;
  json& value();
  const json& operator*() const { return value(); }
  json& operator*() { return value(); }
  const json* operator->() const { return &value(); }
  json* operator->() { return &value(); }
  bool isNull() const;

 private:
  std::unique_ptr<json> v_;
};

/// Value conversion per field type. Specialise for new types next to them:
/// Name(), Get(value, codec, out) writing the JSON form into `out`, and
/// Set(value, json, codec, err) returning false with `err` set on a bad value.
template <class T, class Enable = void>
struct FieldTraits;

/// Enumerations list their value names: template <> struct EnumNames<E> { static constexpr const char* names[] = {...}; };
/// names[i] is the value i.
template <class E>
struct EnumNames;

std::string JsonTypeName(const json& v);
bool ReadFloat(const json& v, float& out, std::string& err);

#define TS_FIELD_TRAITS(T, NAME)                                       \
  template <>                                                          \
  struct FieldTraits<T> {                                              \
    static constexpr const char* Name() { return NAME; }               \
    static void Get(const T& v, RefCodec&, json& out);                 \
    static bool Set(T& v, const json& j, RefCodec&, std::string& err); \
  }

TS_FIELD_TRAITS(bool, "bool");
TS_FIELD_TRAITS(int, "int");
TS_FIELD_TRAITS(float, "float");
TS_FIELD_TRAITS(double, "double");
TS_FIELD_TRAITS(std::string, "string");
TS_FIELD_TRAITS(Vec3, "vector");
TS_FIELD_TRAITS(Vec2, "vector2");
TS_FIELD_TRAITS(Color, "colour");
/// Free-form data (route descriptions and the like), kept as written.
TS_FIELD_TRAITS(json, "data");
TS_FIELD_TRAITS(JsonBox, "data");
#undef TS_FIELD_TRAITS

/// One reflected field of a component class (or a static of it).
struct FieldInfo {
  std::string name;
  std::string typeName;
  bool isStatic = false;
  /// Writes the field's value into `out`.
  std::function<void(const Component* self, RefCodec&, json& out)> get;
  std::function<bool(Component* self, const json&, RefCodec&, std::string& err)> set;
  /// For reference fields: the referenced object or component (empty when null).
  std::function<Handled*(const Component* self)> target;

  /// The field's value (the caller needs the whole JSON library).
  json Read(const Component* self, RefCodec& c) const;
};

/// One bindable operation, called by name (delays, widget bindings, the runner).
struct MethodInfo {
  std::string name;
  std::vector<std::string> paramTypes;
  std::function<bool(Component* self, const std::vector<json>& args, RefCodec&, std::string& err)> invoke;
};

/// The per-frame callbacks a class overrides; the frame walks a component
/// only for those (an unknown class gets them all).
enum FrameHooks : unsigned { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4, kAllFrameHooks = 7 };

struct ClassInfo {
  std::string name;
  const ClassInfo* base = nullptr;
  /// Found by TS_REFLECT; they hold for objects of exactly `type`.
  unsigned frameHooks = kAllFrameHooks;
  const std::type_info* type = nullptr;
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

}  // namespace ts

/// In a component class body: TS_COMPONENT(ClassName, BaseName).
/// Its .cpp registers it with TS_REFLECT (platform/engine/ReflectionBuilder.h).
#define TS_COMPONENT(T, Base)                                                 \
 public:                                                                      \
  using Super = Base;                                                         \
  static constexpr const char* StaticTypeName() { return #T; }                \
  static ::ts::ClassInfo& StaticClass();                                      \
  const ::ts::ClassInfo& classInfo() const override { return StaticClass(); } \
  static void Reflect(::ts::ClassBuilder<T>& c);                              \
                                                                              \
 private:
