/*
 * Carries component fields to and from JSON and keeps the table of classes they belong to.
 * RegisterClass builds a ClassInfo, has a callback fill it, and puts it in a map keyed by name;
 * member lookups then climb the base pointers. Each field holds get and set closures that move its
 * value, with a RefCodec encoding object references. A setter that refuses a value returns false
 * with a message in err and leaves the target as it was.
 */
#include "platform/engine/Reflection.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/ReflectionBuilder.h"

namespace ts {

// Every reference is written as null, whatever it points at, so output made with this codec
// carries no links between objects.
json NullRefCodec::EncodeObject(const GameObject*) { return nullptr; }
json NullRefCodec::EncodeComponent(const Component*) { return nullptr; }

std::string JsonTypeName(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string \"" + Excerpt(v.get_ref<const std::string&>()) + "\"";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

bool ReadFloat(const json& v, float& out, std::string& err) {
  if (!v.is_number()) {
    err = "expected a number, found " + JsonTypeName(v);
    return false;
  }
  // Reading as double first lets the range be checked: 1e39 is a finite double but exceeds
  // FLT_MAX, about 3.4e38, so it is refused and out keeps its value.
  double d = v.get<double>();
  // Beyond float range the conversion itself is undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    err = "number out of range: " + Excerpt(v.dump());
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

void FieldTraits<bool>::Get(const bool& v, RefCodec&, json& out) { out = v; }
void FieldTraits<int>::Get(const int& v, RefCodec&, json& out) { out = v; }
// JSON floats are held as doubles, so 0.1f is stored widened, as about 0.100000001, and ReadFloat
// narrows it back to the same float.
void FieldTraits<float>::Get(const float& v, RefCodec&, json& out) { out = v; }
void FieldTraits<double>::Get(const double& v, RefCodec&, json& out) { out = v; }
void FieldTraits<std::string>::Get(const std::string& v, RefCodec&, json& out) { out = v; }
void FieldTraits<Vec3>::Get(const Vec3& v, RefCodec&, json& out) { out = json::array({v.x, v.y, v.z}); }
void FieldTraits<Vec2>::Get(const Vec2& v, RefCodec&, json& out) { out = json::array({v.x, v.y}); }
void FieldTraits<Color>::Get(const Color& v, RefCodec&, json& out) { out = json::array({v.r, v.g, v.b, v.a}); }
void FieldTraits<json>::Get(const json& v, RefCodec&, json& out) { out = v; }
void FieldTraits<JsonBox>::Get(const JsonBox& v, RefCodec&, json& out) { out = v.value(); }

bool FieldTraits<bool>::Set(bool& v, const json& j, RefCodec&, std::string& err) {
  if (j.is_boolean()) {
    v = j.get<bool>();
    return true;
  }
  // The integers 0 and 1 pass as bools; 2 and the float 1.0 are refused.
  if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
    v = j.get<long long>() == 1;
    return true;
  }
  err = "expected a bool, found " + JsonTypeName(j);
  return false;
}

bool FieldTraits<float>::Set(float& v, const json& j, RefCodec&, std::string& err) { return ReadFloat(j, v, err); }

bool FieldTraits<double>::Set(double& v, const json& j, RefCodec&, std::string& err) {
  if (!j.is_number()) {
    err = "expected a number, found " + JsonTypeName(j);
    return false;
  }
  v = j.get<double>();
  return true;
}

bool FieldTraits<std::string>::Set(std::string& v, const json& j, RefCodec&, std::string& err) {
  if (!j.is_string()) {
    err = "expected a string, found " + JsonTypeName(j);
    return false;
  }
  v = j.get<std::string>();
  return true;
}

bool FieldTraits<json>::Set(json& v, const json& j, RefCodec&, std::string&) {
  v = j;
  return true;
}

bool FieldTraits<JsonBox>::Set(JsonBox& v, const json& j, RefCodec&, std::string&) {
  v = j;
  return true;
}

bool FieldTraits<int>::Set(int& v, const json& j, RefCodec&, std::string& err) {
  if (j.is_number_integer()) {
    // An unsigned value above INT64_MAX would wrap when read as signed: 18446744073709551615 would
    // come out as -1 and pass. Clamped to INT64_MAX, it fails the range check below.
    long long x = j.is_number_unsigned() && j.get<unsigned long long>() > INT64_MAX ? INT64_MAX : j.get<long long>();
    if (x < INT32_MIN || x > INT32_MAX) {
      err = "integer out of range: " + std::to_string(x);
      return false;
    }
    v = static_cast<int>(x);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A float is taken when whole and in range: 3.0 gives 3, while 3.5 falls through to the error.
    // The range test must precede the cast, which is undefined outside int.
    if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
      v = static_cast<int>(d);
      return true;
    }
  }
  err = "expected an integer, found " + JsonTypeName(j);
  return false;
}

namespace {
// Reads minN to maxN numbers into out, which needs room for maxN. Slots past the end of the list
// keep the caller's values. A failure midway leaves earlier slots already written, so callers pass
// a scratch array and copy it over on success.
bool ReadFloats(const json& j, float* out, size_t minN, size_t maxN, std::string& err, const char* what) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN) {
    err = std::string("expected ") + what + ", found " + JsonTypeName(j);
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      err = std::string("expected ") + what + ", item " + std::to_string(i) + " is " + JsonTypeName(j[i]);
      return false;
    }
    std::string e;
    if (!ReadFloat(j[i], out[i], e)) {
      err = std::string("expected ") + what + ", item " + std::to_string(i) + ": " + e;
      return false;
    }
  }
  return true;
}
}  // namespace

bool FieldTraits<Vec3>::Set(Vec3& v, const json& j, RefCodec&, std::string& err) {
  float f[3] = {0, 0, 0};
  if (!ReadFloats(j, f, 3, 3, err, "a vector [x, y, z]")) return false;
  v = {f[0], f[1], f[2]};
  return true;
}

bool FieldTraits<Vec2>::Set(Vec2& v, const json& j, RefCodec&, std::string& err) {
  float f[2] = {0, 0};
  if (!ReadFloats(j, f, 2, 2, err, "a vector [x, y]")) return false;
  v = {f[0], f[1]};
  return true;
}

bool FieldTraits<Color>::Set(Color& v, const json& j, RefCodec&, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
      // Turns the two characters at i into a fraction of 255: "80" is 128, about 0.502. strtol
      // stops at the first character it can't use, so "0g" leaves *end non-zero and is refused.
      auto hex = [&](size_t i, float& out) {
        char* end = nullptr;
        std::string part = s.substr(i, 2);
        long x = std::strtol(part.c_str(), &end, 16);
        if (!end || *end) return false;
        out = static_cast<float>(x) / 255.0f;
        return true;
      };
      // A scratch colour, so a bad later pair leaves v alone. With seven characters the alpha pair
      // is skipped and c.a keeps Color's default.
      Color c;
      if (hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a))) {
        v = c;
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
    return false;
  }
  // The list form may omit alpha: [1, 0, 0] fills three slots and the fourth stays 1.
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, f, 3, 4, err, "a colour [r, g, b, a] or \"#rrggbb\"")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

// Searches the class itself before its bases, so a derived field hides a base field of the same
// name. The result points into the class's own list.
const FieldInfo* ClassInfo::FindField(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& f : c->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* ClassInfo::FindStatic(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& f : c->statics)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(const std::string& n) const {
  for (const ClassInfo* c = this; c; c = c->base)
    for (const auto& m : c->methods)
      if (m.name == n) return &m;
  return nullptr;
}

// Gathers the chain from derived to base, then walks it backwards, so base fields come first.
// Unlike FindField it hides nothing: a name declared at two levels appears twice.
std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace {
// Built on first use, so classes can register during static initialisation in any order. Being a
// sorted map, it makes All return classes in name order.
std::map<std::string, ClassInfo*>& Classes() {
  static std::map<std::string, ClassInfo*> m;
  return m;
}
}  // namespace

// Registering a name again replaces the earlier entry.
void ClassRegistry::Add(ClassInfo* info) { Classes()[info->name] = info; }

const ClassInfo* ClassRegistry::Find(const std::string& name) {
  auto it = Classes().find(name);
  return it == Classes().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, c] : Classes()) out.push_back(c);
  return out;
}

json FieldInfo::Read(const Component* self, RefCodec& c) const {
  json out;
  get(self, c, out);
  return out;
}

// --- JsonBox ---

namespace {
const json& NullJson() {
  static const json null;
  return null;
}
}  // namespace

JsonBox::JsonBox() = default;
JsonBox::JsonBox(const json& v) : v_(std::make_unique<json>(v)) {}
// Copies are deep: the two boxes share no json, and an empty box copies as empty.
JsonBox::JsonBox(const JsonBox& o) : v_(o.v_ ? std::make_unique<json>(*o.v_) : nullptr) {}
JsonBox::JsonBox(JsonBox&& o) noexcept = default;
JsonBox& JsonBox::operator=(const JsonBox& o) {
  if (this != &o) v_ = o.v_ ? std::make_unique<json>(*o.v_) : nullptr;
  return *this;
}
JsonBox& JsonBox::operator=(JsonBox&& o) noexcept = default;
JsonBox& JsonBox::operator=(const json& v) {
  value() = v;
  return *this;
}
JsonBox::~JsonBox() = default;
JsonBox JsonBox::Array() { return JsonBox(json::array()); }
JsonBox JsonBox::Object() { return JsonBox(json::object()); }
const json& JsonBox::value() const { return v_ ? *v_ : NullJson(); }
// Mutable access puts a null json into an empty box, which is why isNull checks for both a missing
// pointer and a null value.
json& JsonBox::value() {
  if (!v_) v_ = std::make_unique<json>();
  return *v_;
}
bool JsonBox::isNull() const { return !v_ || v_->is_null(); }

// --- helpers for the registration templates ---

namespace reflect {

void SetString(json& out, const char* text) { out = text; }
void SetInteger(json& out, long long value) { out = value; }
void MakeArray(json& out) { out = json::array(); }
// The reference is to the slot just added. Another Append to the same array may move it, so fill
// it first.
json& Append(json& arr) {
  arr.push_back(nullptr);
  return arr.back();
}
bool ArraySize(const json& j, size_t& n, std::string& err) {
  if (!j.is_array()) {
    err = "expected a list, found " + JsonTypeName(j);
    return false;
  }
  n = j.size();
  return true;
}
// No bounds check: i must be below the size ArraySize gave.
const json& Item(const json& arr, size_t i) { return arr[i]; }
size_t Count(const std::vector<json>& args) { return args.size(); }
const json& Item(const std::vector<json>& args, size_t i) { return args[i]; }

// Accepts a name or its position in names. With two names, 1 is taken, while 2 or -1 falls through
// to the last error; index is written only on success.
bool ReadEnum(const json& j, const char* const* names, size_t count, size_t& index, std::string& err) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    for (size_t i = 0; i < count; ++i)
      if (s == names[i]) {
        index = i;
        return true;
      }
    err = "unknown value \"" + s + "\"; expected one of";
    for (size_t i = 0; i < count; ++i) err += std::string(i ? ", " : " ") + names[i];
    return false;
  }
  if (j.is_number_integer() && j.get<long long>() >= 0 && static_cast<size_t>(j.get<long long>()) < count) {
    index = static_cast<size_t>(j.get<long long>());
    return true;
  }
  err = "expected an enum value name, found " + JsonTypeName(j);
  return false;
}

void EncodeObject(RefCodec& c, const GameObject* o, json& out) { out = c.EncodeObject(o); }
void EncodeComponent(RefCodec& c, const Component* comp, json& out) { out = c.EncodeComponent(comp); }

void AddField(std::vector<FieldInfo>& to, const char* name, const char* typeName, bool isStatic, const Member& m,
              GetThunk get, SetThunk set, TargetThunk target) {
  FieldInfo f;
  f.name = name;
  f.typeName = typeName;
  f.isStatic = isStatic;
  // The closures keep their own copies of m and the thunk, so a caller needs only the component,
  // not the field's C++ type.
  f.get = [m, get](const Component* self, RefCodec& c, json& out) { get(m, self, c, out); };
  f.set = [m, set](Component* self, const json& j, RefCodec& c, std::string& err) { return set(m, self, j, c, err); };
  // Left unset without a target thunk, so test it before calling.
  if (target) f.target = [m, target](const Component* self) { return target(m, self); };
  to.push_back(std::move(f));
}

void AddMethod(ClassInfo& to, const char* name, std::initializer_list<const char*> paramTypes, const Member& m,
               InvokeThunk invoke) {
  MethodInfo info;
  info.name = name;
  for (const char* p : paramTypes) info.paramTypes.emplace_back(p);
  info.invoke = [m, invoke](Component* self, const std::vector<json>& args, RefCodec& c, std::string& err) {
    return invoke(m, self, args, c, err);
  };
  to.methods.push_back(std::move(info));
}

// The result is false in every case, so a caller can set the message and fail in one return
// statement.
bool WrongArgCount(size_t want, size_t got, std::string& err) {
  err = "takes " + std::to_string(want) + " argument(s), got " + std::to_string(got);
  return false;
}

ClassInfo* RegisterClass(const char* name, const ClassInfo* base, std::unique_ptr<Component> (*create)(),
                         void (*reflect)(ClassInfo&)) {
  // Never deleted, so pointers to it from the registry and from derived classes stay good for the
  // life of the process.
  auto* i = new ClassInfo();
  i->name = name;
  i->base = base;
  if (create) i->create = create;
  // Filled in before Add, so a class that can be found already has its members.
  reflect(*i);
  ClassRegistry::Add(i);
  return i;
}

}  // namespace reflect

}  // namespace ts
