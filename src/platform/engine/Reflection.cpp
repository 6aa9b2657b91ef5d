#include "platform/engine/Reflection.h"

#include <cfloat>
#include <cmath>
#include <map>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"

namespace ts {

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
  double d = v.get<double>();
  // Beyond float range the conversion itself is undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) {
    err = "number out of range: " + Excerpt(v.dump());
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

bool FieldTraits<int>::Set(int& v, const json& j, RefCodec&, std::string& err) {
  if (j.is_number_integer()) {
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
    if (std::floor(d) == d && d >= INT32_MIN && d <= INT32_MAX) {
      v = static_cast<int>(d);
      return true;
    }
  }
  err = "expected an integer, found " + JsonTypeName(j);
  return false;
}

namespace {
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
      auto hex = [&](size_t i, float& out) {
        char* end = nullptr;
        std::string part = s.substr(i, 2);
        long x = std::strtol(part.c_str(), &end, 16);
        if (!end || *end) return false;
        out = static_cast<float>(x) / 255.0f;
        return true;
      };
      Color c;
      if (hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a))) {
        v = c;
        return true;
      }
    }
    err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
    return false;
  }
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, f, 3, 4, err, "a colour [r, g, b, a] or \"#rrggbb\"")) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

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

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

namespace {
std::map<std::string, ClassInfo*>& Classes() {
  static std::map<std::string, ClassInfo*> m;
  return m;
}
}  // namespace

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

}  // namespace ts
