/*
 * Runs a line-based script against the live world and turns the outcome into an exit code. Run
 * splits and checks each line first, then hands the steps in order to a table of named steps,
 * which feed input, advance frames or go through Read, Write and Call. Values travel as JSON: a
 * dotted path is resolved to an object, a component or a class, and a reference met on the way is
 * a path string that gets followed to its target. Presses that outlive their step are kept in
 * held_, so a press must come before its release.
 */
#include "platform/runner/Runner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/engine/Loop.h"
#include "platform/picking/Picking.h"
#include "platform/runner/ServicePaths.h"
#include "platform/scene/PathCodec.h"
#include "platform/scene/SafeJson.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoredValue.h"
#include "platform/widgets/Widgets.h"

namespace ts {

// The steps pass the fixed kFrameSeconds rather than measured time, so a script asks for the same
// amount of time on a slow machine as on a fast one.
void Runner::Frame(float realDt) { RunFrame(realDt); }

// Splits at white space, so click "Play Now" # go gives two tokens. A '#' ends the line only where
// a token would start; in a#b it is an ordinary character. A blank line and an error both return
// an empty list, so callers must test err to tell them apart.
std::vector<std::string> TokenizeLine(const std::string& line, std::string& err) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    std::string tok;
    if (line[i] == '"') {
      // A quoted token keeps its quotes so values stay JSON strings.
      size_t j = i + 1;
      tok = "\"";
      while (j < line.size() && line[j] != '"') {
        // The backslash is copied along with the character after it, so an escaped quote does not
        // end the token. The escape itself is undone later by the JSON parser.
        if (line[j] == '\\' && j + 1 < line.size()) tok += line[j++];
        tok += line[j++];
      }
      if (j >= line.size()) {
        err = "unterminated quote";
        return {};
      }
      tok += '"';
      i = j + 1;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) tok += line[i++];
    }
    out.push_back(tok);
  }
  return out;
}

// The lenient form, which cannot fail: 12 becomes a number, "12" in quotes a string, and hello,
// which is not JSON, the string hello. Unquote relies on it to decode quoted tokens.
json ParseValue(const std::string& text) {
  if (text == "on") return true;
  if (text == "off") return false;
  json v;
  JsonError e;
  if (ParseOutsideJson(text, v, e)) return v;
  return text;
}

// Gives the same values as ParseValue but can refuse. The kind of failure is told by the start of
// the parser's message, so changing the words "malformed JSON" there would turn plain text values
// into errors here.
bool ParseValueChecked(const std::string& text, json& out, std::string& err) {
  if (text == "on" || text == "off") {
    out = text == "on";
    return true;
  }
  JsonError e;
  if (ParseOutsideJson(text, out, e)) return true;
  // Malformed JSON is a plain text value; a value that is JSON but cannot be
  // held is a mistake in the script.
  if (e.what.rfind("malformed JSON", 0) != 0) {
    err = e.what + " in \"" + Excerpt(text) + "\"";
    return false;
  }
  out = text;
  return true;
}

namespace {
// Whole number from `lo` to `hi`, digits only ("1e3", "12abc", "" refused).
bool ReadWhole(const std::string& tok, long long lo, long long hi, const char* what, long long& out, std::string& err) {
  long long v = 0;
  if (!ParseStrictInteger(tok, &v) || v < lo || v > hi) {
    err = std::string(what) + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
          ", found \"" + Excerpt(tok) + "\"";
    return false;
  }
  // Written only on success, so a refusal leaves the caller's variable as it was.
  out = v;
  return true;
}

// Finite number from `lo` to `hi` ("nan", "inf", "1e300" refused).
bool ReadBounded(const std::string& tok, double lo, double hi, const char* what, double& out, std::string& err) {
  double v = 0;
  // A NaN would pass both comparisons, so refusing it rests on ParseStrictNumber.
  if (!ParseStrictNumber(tok, &v) || v < lo || v > hi) {
    char range[64];
    std::snprintf(range, sizeof range, " from %g to %g", lo, hi);
    err = std::string(what) + " needs a number" + range + ", found \"" + Excerpt(tok) + "\"";
    return false;
  }
  out = v;
  return true;
}

// The bound of 1e9 either way lies well inside the range of a float, so the touch step can cast
// the result without overflow.
bool ReadFinite(const std::string& tok, const char* what, double& out, std::string& err) {
  return ReadBounded(tok, -1e9, 1e9, what, out, err);
}

// Joins tokens [from, to) with spaces: a value may be written unquoted with spaces.
std::string Joined(const std::vector<std::string>& tok, size_t from, size_t to) {
  // Lets an array be written with spaces: the tokens [1, and 2] join to [1, 2], which then parses
  // as one value. A run of spaces between tokens comes out as a single space.
  std::string v;
  for (size_t i = from; i < to && i < tok.size(); ++i) v += (i > from ? " " : "") + tok[i];
  return v;
}
}  // namespace

namespace {
// Takes off the quotes TokenizeLine left on, decoding escapes on the way. Text without a quote at
// both ends, or that does not parse as a JSON string, comes back unchanged. The length test keeps
// a lone quote from counting as both ends.
std::string Unquote(const std::string& s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    json j = ParseValue(s);
    if (j.is_string()) return j.get<std::string>();
  }
  return s;
}

// Whole numbers print without a fraction and the rest with six significant digits: 3.0 gives 3,
// 0.25 gives 0.25 and 1234567.5 gives 1.23457e+06. The 1e15 limit keeps the %.0f text, sign
// included, far below the 32 bytes of the buffer.
std::string FormatNumber(double d) {
  if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", d);
    return b;
  }
  char b[32];
  std::snprintf(b, sizeof b, "%.6g", d);
  return b;
}

// Splits "a.b[2].c" into segments ("a", "b", "[2]", "c").
std::vector<std::string> SplitFields(const std::string& s) {
  // Empty pieces are dropped, so a..b gives a and b, and callers may look at the first character
  // of a segment without testing its length. An index keeps its brackets because Read recognises
  // it by the leading one.
  std::vector<std::string> out;
  std::string cur;
  for (char ch : s) {
    if (ch == '.') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (ch == '[') {
      if (!cur.empty()) out.push_back(cur);
      cur.assign(1, '[');
    } else if (ch == ']') {
      cur.push_back(']');
      out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

json Vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
}  // namespace

// Text for print and for messages. Arrays are formatted item by item so that floats inside them
// get the same short form: [1.0, 2.5] prints as [1, 2.5].
std::string Runner::Format(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "(absent)";
    case json::value_t::number_float: return FormatNumber(v.get<double>());
    case json::value_t::array: {
      std::string s = "[";
      for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Format(v[i]);
      return s + "]";
    }
    default: return DumpForMessage(v, 4096);
  }
}

// A false result has two meanings: with err empty the comparison did not hold, with err set it
// could not be made. Expect depends on this to tell a failed check from a mistake in the script,
// so err must stay empty for a plain mismatch.
bool Runner::Compare(const json& actualIn, const std::string& op, const json& wanted, std::string& err) {
  if (wanted.is_null()) {
    // "null" asks whether the value is there at all (an absent preference, an empty reference).
    if (op == "==") return actualIn.is_null();
    if (op == "!=") return !actualIn.is_null();
    err = "only == and != compare with null";
    return false;
  }
  json actual = actualIn;
  if (actual.is_null()) actual = wanted.is_string() ? json("") : json(0);  // absent store keys read 0 / ""
  auto cmpNum = [&](double a, double b) -> bool {
    // The tolerance grows with the wanted value but is never below 0.0001: for 1000 it is 0.1, so
    // 1000.05 counts as equal. Strict comparisons need a gap wider than the tolerance, so a value
    // that is == to the wanted one is not also < or > it.
    double tol = 1e-4 * std::max(1.0, std::fabs(b));
    if (op == "==") return std::fabs(a - b) <= tol;
    if (op == "!=") return std::fabs(a - b) > tol;
    if (op == "<") return a < b - tol;
    if (op == "<=") return a <= b + tol;
    if (op == ">") return a > b + tol;
    if (op == ">=") return a >= b - tol;
    err = "unknown comparison \"" + op + "\"";
    return false;
  };
  // Lets a script write 1 or 0 for a flag that reads as true or false. Without it the JSON
  // comparison below would call true and 1 different.
  if (actual.is_boolean() && wanted.is_number_integer()) actual = actual.get<bool>() ? 1 : 0;
  if (actual.is_number() && wanted.is_number()) return cmpNum(actual.get<double>(), wanted.get<double>());
  // Items are compared one by one through Compare, so positions get the numeric tolerance instead
  // of exact equality. Arrays of different length are unequal, and an ordering such as < falls
  // through to the error at the end.
  if (actual.is_array() && wanted.is_array() && (op == "==" || op == "!=")) {
    bool same = actual.size() == wanted.size();
    for (size_t i = 0; same && i < actual.size(); ++i) {
      std::string e;
      same = Compare(actual[i], "==", wanted[i], e);
    }
    return op == "==" ? same : !same;
  }
  if (op == "==") return actual == wanted;
  if (op == "!=") return actual != wanted;
  // Strings are ordered byte by byte, so "10" comes before "9" when both sides are strings.
  if (actual.is_string() && wanted.is_string()) {
    auto a = actual.get<std::string>(), b = wanted.get<std::string>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
  }
  // Reached by mixed types under an ordering, by arrays under an ordering and by an unknown
  // operator on values that are not numbers; for numbers cmpNum reports the operator itself.
  err = "cannot compare " + Format(actual) + " " + op + " " + Format(wanted);
  return false;
}

// ---------------------------------------------------------------- paths

bool Runner::ResolveHead(const std::string& path, Target& t, std::vector<std::string>& rest, std::string& err) {
  // Three forms are accepted. /A/B.text gives the object /A/B with text left in rest;
  // /A/B:Slider.value gives the object and its component with value left; Name.field gives a class
  // in statics with field left. On success t holds either an object, perhaps with a component, or
  // a class, and Read depends on that.
  if (!path.empty() && path[0] == '/') {
    size_t colon = path.find(':');
    std::string objPath, tail;
    if (colon != std::string::npos) {
      objPath = path.substr(0, colon);
      tail = path.substr(colon + 1);
    } else {
      size_t lastSlash = path.rfind('/');
      // Only a dot after the last slash ends the object path, so in /v1.2/Box.text the dot in the
      // parent's name is kept. If the object's own name has a dot, the colon form is needed, since
      // there everything before the colon is the object path.
      size_t dot = path.find('.', lastSlash);
      objPath = path.substr(0, dot);
      tail = dot == std::string::npos ? "" : path.substr(dot + 1);
    }
    t.obj = World::Get().FindByPath(objPath);
    if (!t.obj) {
      err = "no object at \"" + objPath + "\"";
      return false;
    }
    rest = SplitFields(tail);
    if (colon != std::string::npos) {
      if (rest.empty()) {
        err = "expected a component name after ':' in \"" + path + "\"";
        return false;
      }
      const ClassInfo* ci = ClassRegistry::Find(rest[0]);
      if (!ci) {
        err = "unknown component \"" + rest[0] + "\"";
        return false;
      }
      t.comp = t.obj->GetComponent(*ci);
      if (!t.comp) {
        err = "\"" + objPath + "\" has no " + rest[0];
        return false;
      }
      // The component name has been used, so rest is left with field names only, as in the other
      // two forms.
      rest.erase(rest.begin());
    }
    return true;
  }
  rest = SplitFields(path);
  if (rest.empty()) {
    err = "empty path";
    return false;
  }
  const ClassInfo* ci = ClassRegistry::Find(rest[0]);
  if (!ci) {
    err = "unknown class or path \"" + rest[0] + "\" (object paths start with '/')";
    return false;
  }
  // Only the class is settled here. Whether it has the static field, or whether a field was named
  // at all, is left to Read.
  t.statics = ci;
  rest.erase(rest.begin());
  return true;
}

namespace {
// Follows a reference value (a path string) to its target.
bool Follow(const json& v, GameObject*& obj, Component*& comp, std::string& err) {
  // Both are cleared first because Read passes in the owner from an earlier segment. After success
  // a null comp means that the reference named an object, which is how Call and Write tell the two
  // apart.
  obj = nullptr;
  comp = nullptr;
  if (v.is_null()) {
    err = "the reference is empty";
    return false;
  }
  if (!v.is_string()) {
    err = "not a reference: " + Runner::Format(v);
    return false;
  }
  std::string s = v.get<std::string>();
  PathCodec codec;
  // A colon marks a component reference, in the same form ResolveHead accepts. The owner is filled
  // in as well, so obj is set after either kind of success.
  size_t colon = s.rfind(':');
  if (colon != std::string::npos) {
    comp = codec.DecodeComponent(v, Component::StaticClass(), err);
    if (!comp) return false;
    obj = comp->owner();
    return true;
  }
  obj = codec.DecodeObject(v, err);
  return obj != nullptr;
}

// Answers false for an unknown name and for a widget property on an object without that widget. It
// writes no message, because the callers word the error differently for an object and for a
// component.
bool ObjectProperty(GameObject* o, const std::string& p, json& out) {
  if (p == "active" || p == "visible") out = o->activeInHierarchy();
  else if (p == "activeSelf") out = o->activeSelf();
  else if (p == "tag") out = o->tag;
  else if (p == "name") out = o->name;
  else if (p == "path") out = o->Path();
  else if (p == "position") out = Vec(o->position());
  else if (p == "localPosition") out = Vec(o->localPosition);
  else if (p == "rotation" || p == "eulerAngles") out = Vec(o->eulerAngles());
  else if (p == "localRotation" || p == "localEulerAngles") out = Vec(o->localEulerAngles());
  else if (p == "scale" || p == "localScale") out = Vec(o->localScale);
  else if (p == "childCount") out = o->childCount();
  else if (p == "text") {
    auto* t = o->GetComponent<Text>();
    if (!t) return false;
    out = t->text;
  } else if (p == "value") {
    // The slider is asked first, so an object carrying both a Slider and a Toggle reads as the
    // slider's number. SetObjectProperty looks in the same order, which keeps reading and writing
    // on the same widget.
    if (auto* s = o->GetComponent<Slider>()) out = s->value;
    else if (auto* tg = o->GetComponent<Toggle>()) out = tg->isOn;
    else return false;
  } else if (p == "fillAmount") {
    auto* i = o->GetComponent<Image>();
    if (!i) return false;
    out = i->fillAmount;
  } else if (p == "sprite") {
    auto* i = o->GetComponent<Image>();
    if (!i) return false;
    out = i->sprite;
  } else if (p == "alpha") {
    auto* w = o->GetComponent<Widget>();
    if (!w) return false;
    out = w->EffectiveAlpha();
  } else {
    return false;
  }
  return true;
}

// Accepts fewer names than ObjectProperty: name, path, visible, childCount, fillAmount, sprite and
// alpha can be read but not set this way. Setting active goes to SetActive while reading it asks
// activeInHierarchy, so the value read back can differ from the one written.
bool SetObjectProperty(GameObject* o, const std::string& p, const json& v, std::string& err) {
  PathCodec codec;
  Vec3 vec;
  if (p == "active" || p == "activeSelf") {
    bool b = false;
    if (!FieldTraits<bool>::Set(b, v, codec, err)) return false;
    o->SetActive(b);
  } else if (p == "tag" && v.is_string()) {
    o->tag = v.get<std::string>();
  } else if (p == "position" || p == "localPosition" || p == "rotation" || p == "localRotation" || p == "eulerAngles" ||
             p == "localEulerAngles" || p == "scale" || p == "localScale") {
    // One parse serves all the vector names, so the value is fully checked before the object is
    // changed. The final else stands for scale and localScale; a name added to the condition needs
    // its own branch, or it would set the scale.
    if (!FieldTraits<Vec3>::Set(vec, v, codec, err)) return false;
    if (p == "position") o->SetPosition(vec);
    else if (p == "localPosition") o->localPosition = vec;
    else if (p == "rotation" || p == "eulerAngles") o->SetEulerAngles(vec);
    else if (p == "localRotation" || p == "localEulerAngles") o->SetLocalEulerAngles(vec);
    else o->localScale = vec;
  } else if (p == "text") {
    auto* t = o->GetComponent<Text>();
    if (!t || !v.is_string()) {
      err = "text needs a Text widget and a string";
      return false;
    }
    t->text = v.get<std::string>();
  } else if (p == "value") {
    // Goes through SetValue, and SetIsOn below, as the slider and toggle steps do, rather than
    // assigning the field that ObjectProperty reads.
    if (auto* s = o->GetComponent<Slider>()) {
      float f = 0;
      if (!ReadFloat(v, f, err)) return false;
      s->SetValue(f);
    } else if (auto* tg = o->GetComponent<Toggle>()) {
      bool b = false;
      if (!FieldTraits<bool>::Set(b, v, codec, err)) return false;
      tg->SetIsOn(b);
    } else {
      err = "value needs a Slider or Toggle";
      return false;
    }
  } else {
    err = "unknown object property \"" + p + "\"";
    return false;
  }
  return true;
}

// The clock's figures a script may read, by path.
struct TimeRead {
  const char* path;
  json (*read)();
};
// Each entry is a function so that the figure is fetched when a script asks for it; plain values
// would freeze at the moment the table was built. Of these paths Write accepts only time.scale.
const TimeRead kTimeReads[] = {
    {"time.scale", [] { return json(Time::timeScale); }},
    {"time.game", [] { return json(Time::time); }},
    {"time.real", [] { return json(Time::realtimeSinceStartup); }},
    {"time.frame", [] { return json(Time::frameCount); }},
    {"time.delta", [] { return json(Time::deltaTime); }},
    {"time.steps", [] { return json(Time::fixedStepCount); }},
};
}  // namespace

// The lookups run in a fixed order: scene, the clock, the services, prefs, then the world. The
// first that claims the path wins, so a class whose path matches an earlier one cannot be reached
// here.
bool Runner::Read(const std::string& path, json& out, std::string& err) {
  if (path == "scene") {
    out = World::Get().sceneName();
    return true;
  }
  for (const TimeRead& t : kTimeReads)
    if (path == t.path) {
      out = t.read();
      return true;
    }
  // The call's result says whether the path belongs to a service; ok says whether reading it
  // worked. A path that is claimed but fails therefore returns false instead of going on to the
  // world lookup.
  if (bool ok = false; ServicePaths::Read(path, out, err, ok)) return ok;
  if (path.rfind("prefs.", 0) == 0) {
    auto v = Prefs::Current().Get(path.substr(6));
    // A missing preference is a successful read of null. Compare then treats it as 0 or an empty
    // string, or as absent when the script compares with null.
    if (!v) out = nullptr;
    else if (v->type == PrefValue::Type::Int) out = v->i;
    else if (v->type == PrefValue::Type::Float) out = v->f;
    else out = v->s;
    return true;
  }
  Target t;
  std::vector<std::string> rest;
  if (!ResolveHead(path, t, rest, err)) return false;
  GameObject* obj = t.obj;
  Component* comp = t.comp;
  const ClassInfo* statics = t.statics;
  PathCodec codec;
  json cur;
  bool haveValue = false;
  // A path that stops at an object or component yields a reference string, which Write and Call
  // feed to Follow.
  if (rest.empty()) {
    if (comp) out = codec.EncodeComponent(comp);
    else if (obj) out = codec.EncodeObject(obj);
    else {
      err = "a class needs a static field";
      return false;
    }
    return true;
  }
  // At each turn either cur holds a value or one of statics, comp and obj is the owner to look in.
  // For /Door:Lock.key.name the walk starts at the Lock component, reads key as a reference,
  // follows it on the next turn and reads name from the target.
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& seg = rest[i];
    if (haveValue) {
      if (seg[0] == '[') {
        // Parsing starts after the opening bracket and stops at the closing one, so [2] gives 2.
        // Items count from 0, and an index equal to the size is refused.
        size_t idx = std::strtoul(seg.c_str() + 1, nullptr, 10);
        if (!cur.is_array() || idx >= cur.size()) {
          err = "no item " + seg + " in " + Format(cur);
          return false;
        }
        cur = cur[idx];
        continue;
      }
      // Going deeper into a reference: follow it.
      if (!Follow(cur, obj, comp, err)) {
        err = "at \"" + seg + "\": " + err;
        return false;
      }
      statics = nullptr;
      // The segment has not been used yet: it only caused the reference to be followed. Control
      // falls through so that it is looked up on the new owner in this same turn.
      haveValue = false;
    }
    if (statics) {
      const FieldInfo* f = statics->FindStatic(seg);
      if (!f) {
        err = statics->name + " has no static field \"" + seg + "\"";
        return false;
      }
      cur = f->Read(nullptr, codec);
      haveValue = true;
      // A class serves one segment only. What follows applies to the value just read, so it must
      // be an index or go through a reference.
      statics = nullptr;
      continue;
    }
    if (comp) {
      if (seg == "enabled") {
        cur = comp->enabled();
        haveValue = true;
        continue;
      }
      // Instance fields come first, then static ones, then the properties of the owning object. A
      // component's own text field therefore hides the object's text shortcut.
      const FieldInfo* f = comp->classInfo().FindField(seg);
      if (!f) f = comp->classInfo().FindStatic(seg);
      if (f) {
        cur = f->Read(comp, codec);
        haveValue = true;
        continue;
      }
      // Widget and object shortcuts on a component path.
      if (ObjectProperty(comp->owner(), seg, cur)) {
        haveValue = true;
        continue;
      }
      err = comp->classInfo().name + " has no field \"" + seg + "\"";
      return false;
    }
    if (obj) {
      if (ObjectProperty(obj, seg, cur)) {
        haveValue = true;
        continue;
      }
      const ClassInfo* ci = ClassRegistry::Find(seg);
      // A segment may also name a component, so /A.Slider.value works like /A:Slider.value. No
      // value has been read yet, hence haveValue stays false and the next segment is looked up on
      // the component.
      if (ci && obj->GetComponent(*ci)) {
        comp = obj->GetComponent(*ci);
        continue;
      }
      err = "\"" + obj->Path() + "\" has no property \"" + seg + "\"";
      return false;
    }
  }
  // Reached without a value when the path ends in a component name, as in /A.Slider; the result is
  // then a reference to that component.
  if (!haveValue) cur = comp ? codec.EncodeComponent(comp) : codec.EncodeObject(obj);
  out = cur;
  return true;
}

bool Runner::Write(const std::string& path, const json& value, std::string& err) {
  if (bool ok = false; ServicePaths::Write(path, value, err, ok)) return ok;
  if (path == "time.scale") {
    float f = 0;
    if (!ReadFloat(value, f, err)) return false;
    // The test is written as a negated range because a NaN makes both comparisons false and is
    // refused this way too.
    if (!(f >= 0 && f <= kMaxTimeScale)) {
      err = "time.scale needs a number from 0 to " + FormatNumber(kMaxTimeScale) + ", found " + Format(value);
      return false;
    }
    Time::timeScale = f;
    return true;
  }
  if (path.rfind("prefs.", 0) == 0) {
    // The JSON type picks the stored type: 3 is kept as an integer, 3.5 as a float, and null
    // deletes the key. A boolean is refused, so on and off cannot be stored. The key is the whole
    // rest of the path, dots included.
    std::string key = path.substr(6);
    // Integers are tested before is_number, which is true for them as well and would store them as
    // floats. Unsigned values are compared as unsigned: 18446744073709551615 read as a signed
    // number would be -1 and pass the range check.
    if (value.is_number_integer()) {
      // The store keeps 32-bit integers: anything wider would come back as another number.
      bool fits = value.is_number_unsigned()
                      ? value.get<unsigned long long>() <= INT32_MAX
                      : value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX;
      if (!fits) {
        err = "a preference integer is 32 bits; " + Format(value) + " is out of range";
        return false;
      }
      Prefs::SetInt(key, static_cast<int>(value.get<long long>()));
    } else if (value.is_number()) {
      float f = 0;
      if (!ReadFloat(value, f, err)) return false;
      Prefs::SetFloat(key, f);
    } else if (value.is_string()) Prefs::SetString(key, value.get<std::string>());
    else if (value.is_null()) Prefs::DeleteKey(key);
    else {
      err = "a preference is an integer, a number or a string";
      return false;
    }
    return true;
  }
  // Everything up to the last segment names the owner of the field.
  size_t cut = path.find_last_of('.');
  if (cut == std::string::npos) {
    err = "\"" + path + "\" names no field";
    return false;
  }
  // For /A:Slider.value the owner is /A:Slider and the field is value. An index is not split off,
  // so it stays part of the field name.
  std::string ownerPath = path.substr(0, cut), field = path.substr(cut + 1);
  PathCodec codec;
  // Static field of a class: "GameEnums.iCurrentLevel".
  if (ownerPath.find('.') == std::string::npos && ownerPath[0] != '/') {
    const ClassInfo* ci = ClassRegistry::Find(ownerPath);
    if (!ci) {
      err = "unknown class \"" + ownerPath + "\"";
      return false;
    }
    const FieldInfo* f = ci->FindStatic(field);
    if (!f) {
      err = ci->name + " has no static field \"" + field + "\"";
      return false;
    }
    return f->set(nullptr, value, codec, err);
  }
  json owner;
  GameObject* obj = nullptr;
  Component* comp = nullptr;
  // A plain object path, with no colon and no dot after its last slash, is looked up directly.
  // Other owners go through Read, which gives a reference string, and Follow, so a field can be
  // set on the target of a reference.
  if (ownerPath[0] == '/' && ownerPath.find(':') == std::string::npos &&
      ownerPath.find('.', ownerPath.rfind('/')) == std::string::npos) {
    obj = World::Get().FindByPath(ownerPath);
    if (!obj) {
      err = "no object at \"" + ownerPath + "\"";
      return false;
    }
  } else {
    if (!Read(ownerPath, owner, err)) return false;
    if (!Follow(owner, obj, comp, err)) return false;
  }
  // Tries the same places in the same order as Read: enabled, instance fields, static fields, then
  // the owning object's properties. Keep the two in step, or a path could be read in one place and
  // written in another.
  if (comp) {
    if (field == "enabled") {
      bool b = false;
      if (!FieldTraits<bool>::Set(b, value, codec, err)) return false;
      comp->SetEnabled(b);
      return true;
    }
    const FieldInfo* f = comp->classInfo().FindField(field);
    if (!f) f = comp->classInfo().FindStatic(field);
    if (f) return f->set(comp, value, codec, err);
    obj = comp->owner();
  }
  return SetObjectProperty(obj, field, value, err);
}

// The part before the last dot must read as a reference to a component, and the last segment names
// the operation. Unlike Write, it has no fallback to the owning object.
bool Runner::Call(const std::string& path, const std::vector<json>& args, std::string& err) {
  size_t cut = path.find_last_of('.');
  if (cut == std::string::npos) {
    err = "\"" + path + "\" names no operation";
    return false;
  }
  json owner;
  if (!Read(path.substr(0, cut), owner, err)) return false;
  GameObject* obj = nullptr;
  Component* comp = nullptr;
  if (!Follow(owner, obj, comp, err)) return false;
  std::string name = path.substr(cut + 1);
  if (!comp) {
    err = "\"" + path.substr(0, cut) + "\" is an object, not a component";
    return false;
  }
  const MethodInfo* m = comp->classInfo().FindMethod(name);
  if (!m) {
    err = comp->classInfo().name + " has no bindable operation \"" + name + "\"";
    return false;
  }
  PathCodec codec;
  bool ok = false;
  // An empty reference met during the operation shows as a rise in this count, not in ok. The
  // count is compared around the call, and a rise makes the step fail even if invoke reported
  // success.
  size_t before = World::Get().nullReferenceCount();
  World::Get().Guard(comp, name.c_str(), [&] { ok = m->invoke(comp, args, codec, err); });
  if (World::Get().nullReferenceCount() != before) {
    err = "the operation followed an empty reference";
    return false;
  }
  return ok;
}

// ---------------------------------------------------------------- steps

GameObject* Runner::FindNamed(const std::string& name) const {
  if (!name.empty() && name[0] == '/') return World::Get().FindByPath(name);
  // Find gets the first say. The scan after it takes the first object of that name that Find did
  // not return, so a step can report a widget as hidden instead of missing.
  if (GameObject* o = World::Get().Find(name)) return o;
  GameObject* hidden = nullptr;
  World::Get().ForEachObject([&](GameObject& o) {
    if (!hidden && o.name == name) hidden = &o;
  });
  return hidden;
}

// Returns the lowest number from 1 up that no held press uses: with 1 and 3 held it gives 2.
// Fingers put down by the touch step are not recorded in held_, so a script mixing the two has to
// choose its numbers to avoid a clash.
int Runner::FreeFinger() const {
  for (int f = 1;; ++f) {
    bool used = false;
    for (auto& h : held_) used = used || h.second == f;
    if (!used) return f;
  }
}

// Press and release together make a click, press alone leaves the finger down in held_, and
// release alone lifts it again. With sameFrame both edges arrive before a single frame; otherwise
// each edge gets a frame of its own.
bool Runner::ClickLike(const std::string& name, bool press, bool release, std::string& err, bool sameFrame) {
  if (release && !press) {
    for (auto it = held_.begin(); it != held_.end(); ++it) {
      // The text must be the same as in the press: a widget pressed by path is not released by its
      // bare name.
      if (it->first != name) continue;
      GameObject* o = FindNamed(name);
      // The finger is lifted even if the widget has gone since the press, at (-1, -1) when no
      // position can be found. Failing here instead would leave the finger held for the rest of
      // the script.
      Vec2 at{-1, -1};
      if (o)
        if (auto* w = o->GetComponent<Widget>()) at = w->ScreenRectPx().Center();
      Input::FeedTouch(it->second, TouchPhase::Ended, at);
      held_.erase(it);
      Frame(kFrameSeconds);
      return true;
    }
    err = "\"" + name + "\" is not pressed";
    return false;
  }
  GameObject* o = FindNamed(name);
  if (!o) {
    err = "no widget named \"" + name + "\"";
    return false;
  }
  auto* w = o->GetComponent<Widget>();
  if (!w) {
    err = "\"" + o->Path() + "\" is not a widget";
    return false;
  }
  if (!o->activeInHierarchy()) {
    err = "\"" + o->Path() + "\" is hidden";
    return false;
  }
  Vec2 c = w->ScreenRectPx().Center();
  // The touch must reach the widget at its centre. The handler may be the widget itself, something
  // inside it or something that contains it, so naming the label of a button works; an unrelated
  // handler means the widget is covered.
  Widget* handler = UiSystem::Get().HandlerAt(c);
  bool ok = handler && (handler->owner() == o || handler->owner()->IsChildOf(o) || o->IsChildOf(handler->owner()));
  if (!ok) {
    err = "\"" + o->Path() + "\" cannot be touched: " +
          (handler ? "\"" + handler->owner()->Path() + "\" is in front of it"
                   : std::string("nothing takes touches there"));
    return false;
  }
  int finger = FreeFinger();
  Input::FeedTouch(finger, TouchPhase::Began, c);
  if (sameFrame) {
    // Both edges before the frame runs, as a fast mouse click can arrive.
    Input::FeedTouch(finger, TouchPhase::Ended, c);
    Frame(kFrameSeconds);
    return true;
  }
  // A frame runs while the finger is down, so the press is seen before the release is fed.
  Frame(kFrameSeconds);
  if (release) {
    Input::FeedTouch(finger, TouchPhase::Ended, c);
    Frame(kFrameSeconds);
  } else {
    held_.push_back({name, finger});
  }
  return true;
}

// Every step, in one place: its name, whether a refusal is a failed check
// (the run goes on and exits 1) or an error (the run stops, exit 2), what its
// arguments must be before anything runs, and what it does. The argument
// check reads values only when the count is right; a wrong count is reported
// with the usage when the step runs.
struct RunnerStep {
  using Tokens = std::vector<std::string>;
  const char* name;
  bool refusalFails;
  bool (*check)(const Tokens& tok, std::string& err);  // nullptr: nothing to read ahead
  bool (*run)(Runner& r, const Tokens& tok, std::string& err);

  static const RunnerStep* Find(const std::string& name);
  /// expect PATH OP VALUE, and until PATH OP VALUE [within SECONDS], which runs frames until it holds.
  static bool Expect(Runner& r, const Tokens& tok, std::string& err);
};

namespace {
// The count includes the step's own name, so click NAME needs 2.
bool Need(const std::vector<std::string>& tok, size_t n, const char* usage, std::string& err) {
  if (tok.size() != n) {
    err = std::string("usage: ") + usage;
    return false;
  }
  return true;
}
// For until P == 5 within 2 there are six tokens, and the value is token 3 alone. The word within
// is recognised only in that position, so a value with spaces before it takes the rest of the line
// as its text. Fewer than four tokens pass, since Expect reports the usage.
bool CheckUntil(const std::vector<std::string>& tok, std::string& err) {
  size_t end = tok.size();
  double d = 0;
  json v;
  if (tok[0] == "until" && end == 6 && tok[4] == "within") {
    if (!ReadBounded(tok[5], 0, kMaxScriptSeconds, "within", d, err)) return false;
    end = 4;
  }
  return end < 4 || ParseValueChecked(Joined(tok, 3, end), v, err);
}
}  // namespace

// Returns null for an unknown name. The table is static, so the pointer stays valid and callers
// may keep it.
const RunnerStep* RunnerStep::Find(const std::string& name) {
  using T = Tokens;
  using S = std::string;
  static const RunnerStep kSteps[] = {
      {"frames", false,
       [](const T& tok, S& err) {
         long long n = 0;
         return tok.size() != 2 || ReadWhole(tok[1], 0, kMaxScriptFrames, "frames", n, err);
       },
       [](Runner&, const T& tok, S& err) {
         if (!Need(tok, 2, "frames N", err)) return false;
         long long n = 0;
         // Parsed again because the check ahead keeps nothing, and a step marked with ! is not
         // checked ahead at all.
         if (!ReadWhole(tok[1], 0, kMaxScriptFrames, "frames", n, err)) return false;
         for (long long i = 0; i < n; ++i) Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"seconds", false,
       [](const T& tok, S& err) {
         double d = 0;
         return tok.size() != 2 || ReadBounded(tok[1], 0, kMaxScriptSeconds, "seconds", d, err);
       },
       [](Runner&, const T& tok, S& err) {
         if (!Need(tok, 2, "seconds S", err)) return false;
         double s = 0;
         if (!ReadBounded(tok[1], 0, kMaxScriptSeconds, "seconds", s, err)) return false;
         // Sixty frames make a second, rounded to the nearest frame: 0.25 runs 15 frames, and
         // 0.005 comes to 0.3 and runs none.
         long n = std::lround(s * 60.0);
         for (long i = 0; i < n; ++i) Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"load", false, nullptr,
       [](Runner&, const T& tok, S& err) {
         if (!Need(tok, 2, "load SCENE", err)) return false;
         return World::Get().LoadSceneNow(Unquote(tok[1]), &err);
       }},
      {"click", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         return Need(tok, 2, "click NAME", err) && r.ClickLike(Unquote(tok[1]), true, true, err);
       }},
      {"quickclick", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         return Need(tok, 2, "quickclick NAME", err) && r.ClickLike(Unquote(tok[1]), true, true, err, true);
       }},
      {"press", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         return Need(tok, 2, "press NAME", err) && r.ClickLike(Unquote(tok[1]), true, false, err);
       }},
      {"release", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         return Need(tok, 2, "release NAME", err) && r.ClickLike(Unquote(tok[1]), false, true, err);
       }},
      {"slider", true,
       [](const T& tok, S& err) {
         double d = 0;
         return tok.size() != 3 || ReadBounded(tok[2], 0, 1, "slider", d, err);
       },
       [](Runner& r, const T& tok, S& err) {
         if (!Need(tok, 3, "slider NAME VALUE", err)) return false;
         GameObject* o = r.FindNamed(Unquote(tok[1]));
         if (!o) {
           err = "no widget named \"" + tok[1] + "\"";
           return false;
         }
         // The value is set directly, without a touch, so the hidden and interactable tests have
         // to be made here. Unlike a click, this does not test whether another widget lies in
         // front.
         if (!o->activeInHierarchy()) {
           err = "\"" + o->Path() + "\" is hidden";
           return false;
         }
         auto* s = o->GetComponent<Slider>();
         if (!s) {
           err = "\"" + o->Path() + "\" is not a slider";
           return false;
         }
         if (!s->interactable) {
           err = "\"" + o->Path() + "\" is not interactable";
           return false;
         }
         double value = 0;
         if (!ReadBounded(tok[2], 0, 1, "slider", value, err)) return false;
         s->SetValue(static_cast<float>(value));
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"toggle", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         if (!Need(tok, 3, "toggle NAME on|off", err)) return false;
         GameObject* o = r.FindNamed(Unquote(tok[1]));
         if (!o) {
           err = "no widget named \"" + tok[1] + "\"";
           return false;
         }
         if (!o->activeInHierarchy()) {
           err = "\"" + o->Path() + "\" is hidden";
           return false;
         }
         auto* t = o->GetComponent<Toggle>();
         if (!t) {
           err = "\"" + o->Path() + "\" is not a toggle";
           return false;
         }
         if (tok[2] != "on" && tok[2] != "off") {
           err = "usage: toggle NAME on|off";
           return false;
         }
         if (!t->interactable) {
           err = "\"" + o->Path() + "\" is not interactable";
           return false;
         }
         // The step names the wanted state instead of flipping it, so repeating it asks for the
         // same state again.
         t->SetIsOn(tok[2] == "on");
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"tap", true, nullptr,
       [](Runner& r, const T& tok, S& err) {
         if (!Need(tok, 2, "tap NAME", err)) return false;
         GameObject* o = r.FindNamed(Unquote(tok[1]));
         if (!o || !o->activeInHierarchy()) {
           err = "no active object named \"" + tok[1] + "\"";
           return false;
         }
         Vec2 at;
         // The point comes from TapPoint rather than a widget's rectangle, so the object need not
         // be a widget.
         if (!TapPoint(*o, at, err)) return false;
         // The finger is lifted before the step ends, so it is not entered in held_.
         int finger = r.FreeFinger();
         Input::FeedTouch(finger, TouchPhase::Began, at);
         Runner::Frame(Runner::kFrameSeconds);
         Input::FeedTouch(finger, TouchPhase::Ended, at);
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"touch", false,
       [](const T& tok, S& err) {
         if (tok.size() != 5) return true;
         long long n = 0;
         double d = 0;
         return ReadWhole(tok[1], -1, 1000, "touch FINGER", n, err) && ReadFinite(tok[3], "touch X", d, err) &&
                ReadFinite(tok[4], "touch Y", d, err);
       },
       [](Runner&, const T& tok, S& err) {
         if (!Need(tok, 5, "touch FINGER began|moved|stationary|ended X Y", err)) return false;
         long long finger = 0;
         double x = 0, y = 0;
         if (!ReadWhole(tok[1], -1, 1000, "touch FINGER", finger, err) || !ReadFinite(tok[3], "touch X", x, err) ||
             !ReadFinite(tok[4], "touch Y", y, err))
           return false;
         int f = static_cast<int>(finger);
         TouchPhase ph;
         if (tok[2] == "began") ph = TouchPhase::Began;
         else if (tok[2] == "moved") ph = TouchPhase::Moved;
         else if (tok[2] == "stationary") ph = TouchPhase::Stationary;
         else if (tok[2] == "ended") ph = TouchPhase::Ended;
         else if (tok[2] == "canceled") ph = TouchPhase::Canceled;
         else {
           err = "unknown touch phase \"" + tok[2] + "\"";
           return false;
         }
         // One event and one frame to a step, so a drag is written as a series of touch lines with
         // the same finger number.
         Input::FeedTouch(f, ph, {static_cast<float>(x), static_cast<float>(y)});
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"key", false, nullptr,
       [](Runner&, const T& tok, S& err) {
         if (!Need(tok, 3, "key KEY down|up", err)) return false;
         if (tok[2] != "down" && tok[2] != "up") {
           err = "usage: key KEY down|up";
           return false;
         }
         // Sends a single edge. Holding a key takes a down step, the frames it should last and an
         // up step.
         Input::FeedKey(tok[1], tok[2] == "down");
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"screen", false, nullptr,
       [](Runner&, const T& tok, S& err) {
         // The screen size layout and screenshots use, as a phone or a window of that size has.
         if (!Need(tok, 3, "screen WIDTH HEIGHT", err)) return false;
         // Text that is not a number reads as 0 and is refused by the lower limits.
         const int w = std::atoi(tok[1].c_str()), h = std::atoi(tok[2].c_str());
         if (w < 320 || h < 240 || w > 7680 || h > 4320) {
           err = "screen size out of range (320x240 .. 7680x4320)";
           return false;
         }
         Screen::width = w;
         Screen::height = h;
         Runner::Frame(Runner::kFrameSeconds);
         return true;
       }},
      {"set", false,
       [](const T& tok, S& err) {
         json v;
         return tok.size() < 3 || ParseValueChecked(Joined(tok, 2, tok.size()), v, err);
       },
       [](Runner& r, const T& tok, S& err) {
         if (tok.size() < 3) {
           err = "usage: set PATH VALUE";
           return false;
         }
         json value;
         // The value is everything after the path, so an array may contain spaces. No frame runs
         // here; a script that needs the change to take effect over time must add frames itself.
         if (!ParseValueChecked(Joined(tok, 2, tok.size()), value, err)) return false;
         return r.Write(tok[1], value, err);
       }},
      {"call", false,
       [](const T& tok, S& err) {
         json v;
         for (size_t i = 2; i < tok.size(); ++i)
           if (!ParseValueChecked(tok[i], v, err)) return false;
         return true;
       },
       [](Runner& r, const T& tok, S& err) {
         if (tok.size() < 2) {
           err = "usage: call PATH [ARGS...]";
           return false;
         }
         std::vector<json> args;
         // Each token is one argument, unlike set, which joins them. A string with spaces must be
         // quoted and an array written without spaces.
         for (size_t i = 2; i < tok.size(); ++i) {
           json a;
           if (!ParseValueChecked(tok[i], a, err)) return false;
           args.push_back(std::move(a));
         }
         return r.Call(tok[1], args, err);
       }},
      {"print", false, nullptr,
       [](Runner& r, const T& tok, S& err) {
         if (!Need(tok, 2, "print PATH", err)) return false;
         json v;
         if (!r.Read(tok[1], v, err)) return false;
         r.out_ << tok[1] << " = " << Runner::Format(v) << "\n";
         return true;
       }},
      {"expect", false, &CheckUntil, &RunnerStep::Expect},
      {"until", false, &CheckUntil, &RunnerStep::Expect},
      {"screenshot", false, nullptr,
       [](Runner& r, const T& tok, S& err) {
         if (!Need(tok, 2, "screenshot FILE", err)) return false;
         // With no screenshot function installed the step succeeds and says so, so the same script
         // can run with or without a display.
         if (!Runner::screenshot) {
           r.out_ << "screenshot " << tok[1] << " skipped: no display\n";
           return true;
         }
         return Runner::screenshot(Unquote(tok[1]), err);
       }},
      {"echo", false, nullptr,
       [](Runner& r, const T& tok, S&) {
         // Tokens are joined by single spaces; wider gaps survive only inside quotes.
         for (size_t i = 1; i < tok.size(); ++i) r.out_ << (i > 1 ? " " : "") << Unquote(tok[i]);
         r.out_ << std::endl;  // a watching process sees how far the script got
         return true;
       }},
      {"quit", false, nullptr,
       [](Runner& r, const T&, S&) {
         // Only a flag: Run tests it after the step and leaves out the rest of the script.
         r.quit_ = true;
         return true;
       }},
  };
  for (const RunnerStep& s : kSteps)
    if (name == s.name) return &s;
  return nullptr;
}

// One loop serves both steps. The condition is tested before a frame runs, so an until that
// already holds costs no time, and expect leaves after its first test. With within 2 the limit is
// 120 frames, which allows up to 121 tests.
bool RunnerStep::Expect(Runner& r, const Tokens& tok, std::string& err) {
  bool until = tok[0] == "until";
  size_t n = tok.size();
  double within = 60;
  if (until && n == 6 && tok[4] == "within") {
    if (!ReadBounded(tok[5], 0, kMaxScriptSeconds, "within", within, err)) return false;
    n = 4;
  }
  if (n < 4) {
    err = until ? "usage: until PATH OP VALUE [within S]" : "usage: expect PATH OP VALUE";
    return false;
  }
  json wanted;
  if (!ParseValueChecked(Joined(tok, 3, n), wanted, err)) return false;
  long frames = 0, maxFrames = std::lround(within * 60);
  for (;;) {
    json actual;
    // A path that cannot be read ends the step at once, even for until. It waits for a value to
    // change, not for an object to appear.
    if (!r.Read(tok[1], actual, err)) return false;
    std::string cerr;
    bool ok = Runner::Compare(actual, tok[2], wanted, cerr);
    if (!cerr.empty()) {
      err = cerr;
      return false;
    }
    if (ok) return true;
    if (!until || frames >= maxFrames) {
      err = (until ? "never held within " + FormatNumber(within) + " s: " : "expect failed: ") + tok[1] + ": wanted " +
            tok[2] + " " + Runner::Format(wanted) + ", got " + Runner::Format(actual);
      // Both steps have refusalFails false in the table, so this flag is what tells Run that a
      // comparison failed, as opposed to a wrong path or usage, which stops the script.
      r.expectFailed_ = true;
      return false;
    }
    Runner::Frame(Runner::kFrameSeconds);
    ++frames;
  }
}

// True means there is nothing to object to, which covers an empty line, a step without a check and
// an unknown name. Callers that care about unknown names must look them up themselves, as Run
// does.
bool CheckStepArguments(const std::vector<std::string>& tok, std::string& err) {
  if (tok.empty()) return true;
  const RunnerStep* step = RunnerStep::Find(tok[0]);
  return !step || !step->check || step->check(tok, err);
}

// The list must not be empty, since the first token is read without a test. Run makes sure of that
// by dropping blank lines and refusing a lone exclamation mark.
bool Runner::Step(const std::vector<std::string>& tok, std::string& err) {
  const RunnerStep* step = RunnerStep::Find(tok[0]);
  if (!step) {
    err = "unknown step \"" + tok[0] + "\"";
    return false;
  }
  return step->run(*this, tok, err);
}

// Returns 0 when all went as expected, 1 when at least one check failed and 2 on an error. The two
// passes mean that a typing mistake on the last line is reported before the first step has touched
// the world or the preferences.
int Runner::Run(const std::string& text, const std::string& fileName) {
  file_ = fileName;
  // Check every line before anything runs.
  std::vector<std::pair<int, std::vector<std::string>>> steps;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  for (; std::getline(in, line);) {
    ++n;
    std::string terr;
    auto tok = TokenizeLine(line, terr);
    if (!terr.empty()) {
      err_ << file_ << ":" << n << ": error: " << terr << "\n";
      return 2;
    }
    if (tok.empty()) continue;
    // The mark is a token of its own, so it needs a space after it. Alone on a line it is looked
    // up as a step name and refused as unknown.
    std::string cmd = tok[0] == "!" && tok.size() > 1 ? tok[1] : tok[0];
    if (!RunnerStep::Find(cmd)) {
      err_ << file_ << ":" << n << ": error: unknown step \"" << Excerpt(cmd) << "\"\n";
      return 2;
    }
    // A "! " step is meant to be refused; it is left to fail when it runs.
    std::string aerr;
    if (tok[0] != "!" && !CheckStepArguments(tok, aerr)) {
      err_ << file_ << ":" << n << ": error: " << aerr << "\n";
      return 2;
    }
    // The line number is stored with the tokens because blank and comment lines are left out, so
    // the position in steps would not match the script.
    steps.push_back({n, tok});
  }
  int failures = 0;
  for (auto& [ln, tok] : steps) {
    line_ = ln;
    bool mustFail = tok[0] == "!";
    // The mark is removed so that a step finds its own name in the first token and its argument
    // count comes out right.
    std::vector<std::string> t(tok.begin() + (mustFail ? 1 : 0), tok.end());
    std::string err;
    // Expect only ever sets this flag, so it is cleared before each step; a stale one would make a
    // later error count as a failed check.
    expectFailed_ = false;
    bool ok = Step(t, err);
    if (mustFail) {
      // A refusal for whatever reason satisfies the mark, including one that would otherwise stop
      // the run with 2.
      if (ok) {
        err_ << file_ << ":" << ln << ": failed: the step was expected to fail but succeeded\n";
        ++failures;
      }
      continue;
    }
    if (!ok) {
      const RunnerStep* step = RunnerStep::Find(t[0]);
      // A failed check is counted and the run goes on, so one run can show several of them. Expect
      // words its own message, hence the prefix is added only for the other steps.
      if (expectFailed_ || (step && step->refusalFails)) {
        err_ << file_ << ":" << ln << ": " << (expectFailed_ ? "" : "failed: ") << err << "\n";
        ++failures;
        continue;
      }
      err_ << file_ << ":" << ln << ": error: " << err << "\n";
      return 2;
    }
    // Stopping early is not a failure in itself: the checks that failed so far still decide
    // between 0 and 1.
    if (quit_ || World::Get().quitRequested()) break;
  }
  if (failures) {
    err_ << file_ << ": " << failures << " step(s) failed\n";
    return 1;
  }
  return 0;
}

}  // namespace ts
