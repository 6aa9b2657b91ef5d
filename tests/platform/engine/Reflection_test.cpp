// Reflected fields and operations, read and written as JSON through the
// class registry: every kind of field the builder knows, the refusals and
// their messages, operations with arguments, statics and boxed JSON values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/ReflectionBuilder.h"
#include "platform/scene/PathCodec.h"
#include "support/Fixtures.h"

namespace ts::test {

enum class SampleMode { Slow, Fast };

}  // namespace ts::test

namespace ts {
// An explicit specialization has to sit in a namespace enclosing its template, so the test
// namespace is closed and reopened around it. It also has to come before the reflection code below
// that uses it.
template <>
struct EnumNames<test::SampleMode> {
  // Indexed by enum value, so the order must match SampleMode: writing 0 reads back as "Slow".
  static constexpr const char* names[] = {"Slow", "Fast"};
};
}  // namespace ts

namespace ts::test {

// Carries a field for each kind of value the tests write, plus two operations that leave a trace
// in calls, so a test can tell whether an invocation reached the object.
class ReflectedSample : public Component {
  TS_COMPONENT(ReflectedSample, Component)
 public:
  // Outlives the fixture's world, so a test that changes it has to put it back to 0.
  static inline int shared = 0;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 at;
  Color tint;
  SampleMode mode = SampleMode::Slow;
  std::vector<int> steps;
  Ref<GameObject> other;
  Ref<ReflectedSample> peer;
  JsonBox data;
  // Not registered below; the tests read it directly to see which operations ran, and in what
  // order.
  std::string calls;
  void Configure(int n, std::string name) {
    count = n;
    label = name;
    calls += "Configure;";
  }
  void Ping() { calls += "Ping;"; }
};

// The strings are the names the tests look up. Parameter types are not listed here, yet Configure
// reports "int" and "string", which come from its signature.
TS_REFLECT(ReflectedSample) {
  c.Field("count", &ReflectedSample::count);
  c.Field("speed", &ReflectedSample::speed);
  c.Field("label", &ReflectedSample::label);
  c.Field("at", &ReflectedSample::at);
  c.Field("tint", &ReflectedSample::tint);
  c.Field("mode", &ReflectedSample::mode);
  c.Field("steps", &ReflectedSample::steps);
  c.Field("other", &ReflectedSample::other);
  c.Field("peer", &ReflectedSample::peer);
  c.Field("data", &ReflectedSample::data);
  c.Static("shared", &ReflectedSample::shared);
  c.Method("Configure", &ReflectedSample::Configure);
  c.Method("Ping", &ReflectedSample::Ping);
}

namespace {

class ReflectionTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The name matters: the reference cases below use the paths "/Holder" and
    // "/Holder:ReflectedSample".
    obj = World::Get().CreateObject("Holder");
    sample = obj->AddComponent<ReflectedSample>();
  }
  const FieldInfo& Field(const std::string& name) {
    const FieldInfo* f = ReflectedSample::StaticClass().FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *f;
  }
  PathCodec codec;
  GameObject* obj = nullptr;
  ReflectedSample* sample = nullptr;
};

// Both values are JSON text. They differ where the setter accepts several spellings but the field
// reads back in a single form.
struct RoundTrip {
  const char* field;
  const char* written;
  const char* readBack;
};

TEST_F(ReflectionTest, EachKindOfFieldIsWrittenAndReadBackAsJson) {
  // A whole number written as -3.0 is accepted for an integer, a colour without alpha gets 1.0,
  // and an enum given by number reads back by name. The empty list comes after [4, 5, 6], so it
  // also shows that setting a list replaces the old items.
  const RoundTrip cases[] = {
      {"count", "7", "7"},
      {"count", "-3.0", "-3"},
      {"speed", "2.5", "2.5"},
      {"label", "\"a b\"", "\"a b\""},
      {"at", "[1, 2, 3]", "[1.0, 2.0, 3.0]"},
      {"tint", "\"#ff0000\"", "[1.0, 0.0, 0.0, 1.0]"},
      {"tint", "[0, 1, 0]", "[0.0, 1.0, 0.0, 1.0]"},
      {"mode", "\"Fast\"", "\"Fast\""},
      {"mode", "0", "\"Slow\""},
      {"steps", "[4, 5, 6]", "[4, 5, 6]"},
      {"steps", "[]", "[]"},
      {"data", "{\"pieces\": [{\"straight\": 120}]}", "{\"pieces\": [{\"straight\": 120}]}"},
      {"other", "\"/Holder\"", "\"/Holder\""},
      {"peer", "\"/Holder:ReflectedSample\"", "\"/Holder:ReflectedSample\""},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.written);
    const FieldInfo& f = Field(c.field);
    std::string err;
    ASSERT_TRUE(f.set(sample, json::parse(c.written), codec, err)) << err;
    // The JSON library compares integers and floats by value, so this checks the numbers and not
    // whether they are stored as 7 or 7.0.
    EXPECT_EQ(f.Read(sample, codec), json::parse(c.readBack));
  }
  // The text matched above; these check that the paths resolved to the very object and component
  // of the fixture.
  EXPECT_EQ(sample->other.get(), obj);
  EXPECT_EQ(sample->peer.get(), sample);
}

// The message is a fragment to be found somewhere in the error, so the setter may say more around
// it.
struct Refusal {
  const char* field;
  const char* written;
  const char* message;
};

TEST_F(ReflectionTest, BadValuesAreRefusedWithAReasonAndLeaveTheFieldAsItWas) {
  // The count and mode start away from their defaults, so a refused write that reset the field
  // would be noticed too.
  sample->count = 11;
  sample->mode = SampleMode::Fast;
  sample->steps = {1};
  sample->at = {1, 1, 1};
  // Some values sit just past a limit. 4294967296 is 2 to the 32nd, which would become 0 if cut to
  // 32 bits; 1e300 fits a double but not a float; mode 2 is one past the last name. List items are
  // counted from 0, so the "a" in [1, "a"] is item 1.
  const Refusal cases[] = {
      {"count", "\"x\"", "expected an integer, found a string \"x\""},
      {"count", "4294967296", "integer out of range"},
      {"count", "1.5", "expected an integer"},
      {"speed", "1e300", "number out of range"},
      {"mode", "\"Medium\"", "unknown value \"Medium\"; expected one of Slow, Fast"},
      {"mode", "2", "expected an enum value name, found an integer"},
      {"steps", "3", "expected a list, found an integer"},
      {"steps", "[1, \"a\"]", "item 1: expected an integer"},
      {"at", "[1, 2]", "expected a vector [x, y, z]"},
      {"tint", "\"#12\"", "expected a colour"},
      {"other", "\"/Nowhere\"", "Nowhere"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.written);
    std::string err;
    EXPECT_FALSE(Field(c.field).set(sample, json::parse(c.written), codec, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
  EXPECT_EQ(sample->count, 11);
  EXPECT_EQ(sample->mode, SampleMode::Fast);
  EXPECT_EQ(sample->steps, std::vector<int>{1});
  EXPECT_EQ(sample->at, (Vec3{1, 1, 1}));
}

TEST_F(ReflectionTest, ReferenceFieldsReportTheirTargetAndOthersHaveNone) {
  sample->other = obj;
  // The target callable is filled in for reference fields alone, so code that walks references can
  // test it before calling, as the check on "count" below shows.
  ASSERT_TRUE(Field("other").target);
  EXPECT_EQ(Field("other").target(sample), obj);
  // peer was not assigned, and an empty reference gives null instead of an error.
  EXPECT_EQ(Field("peer").target(sample), nullptr);
  EXPECT_FALSE(Field("count").target);
  // A reference to a game object is called "object", while a reference to a component goes by its
  // class name.
  EXPECT_EQ(Field("other").typeName, "object");
  EXPECT_EQ(Field("peer").typeName, "ReflectedSample");
  EXPECT_EQ(Field("steps").typeName, "list");
  EXPECT_EQ(Field("mode").typeName, "enum");
}

TEST_F(ReflectionTest, OperationsAreCalledWithCheckedArguments) {
  const MethodInfo* configure = ReflectedSample::StaticClass().FindMethod("Configure");
  ASSERT_NE(configure, nullptr);
  // These are the script-facing type names, in declaration order.
  EXPECT_EQ(configure->paramTypes, (std::vector<std::string>{"int", "string"}));
  std::string err;
  ASSERT_TRUE(configure->invoke(sample, {json(3), json("three")}, codec, err)) << err;
  EXPECT_EQ(sample->count, 3);
  EXPECT_EQ(sample->label, "three");

  // Too few arguments, then one of the wrong type: both are refused before the method runs, which
  // is why calls still holds a single "Configure;" afterwards.
  EXPECT_FALSE(configure->invoke(sample, {json(4)}, codec, err));
  EXPECT_EQ(err, "takes 2 argument(s), got 1");
  EXPECT_FALSE(configure->invoke(sample, {json("four"), json("x")}, codec, err));
  EXPECT_NE(err.find("expected an integer"), std::string::npos) << err;
  EXPECT_EQ(sample->calls, "Configure;");

  const MethodInfo* ping = ReflectedSample::StaticClass().FindMethod("Ping");
  ASSERT_NE(ping, nullptr);
  EXPECT_TRUE(ping->paramTypes.empty());
  EXPECT_TRUE(ping->invoke(sample, {}, codec, err));
  EXPECT_FALSE(ping->invoke(sample, {json(1)}, codec, err));
  // Compared whole, so the failed call must replace the text left in err by the earlier refusal,
  // not add to it.
  EXPECT_EQ(err, "takes 0 argument(s), got 1");
  EXPECT_EQ(sample->calls, "Configure;Ping;");
}

TEST_F(ReflectionTest, ClassesAreRegisteredByNameWithTheirStaticsAndCreateInstances) {
  const ClassInfo* cls = ClassRegistry::Find("ReflectedSample");
  // Compares addresses: the registry must hand out the same ClassInfo as the class itself, not a
  // copy.
  ASSERT_EQ(cls, &ReflectedSample::StaticClass());
  EXPECT_TRUE(cls->IsA(Component::StaticClass()));
  ASSERT_TRUE(cls->create);
  EXPECT_EQ(cls->create()->classInfo().name, "ReflectedSample");

  const FieldInfo* shared = cls->FindStatic("shared");
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->isStatic);
  std::string err;
  // A static needs no instance, so null is passed for both the write and the read.
  ASSERT_TRUE(shared->set(nullptr, json(42), codec, err)) << err;
  EXPECT_EQ(ReflectedSample::shared, 42);
  EXPECT_EQ(shared->Read(nullptr, codec), json(42));
  // Puts the static back for whichever test runs next in this process.
  ReflectedSample::shared = 0;
}

TEST(JsonBox, HoldsAValueThatCopiesDeepAndReadsNullWhenEmpty) {
  JsonBox empty;
  EXPECT_TRUE(empty.isNull());
  // The arrow works on an empty box as well and yields a JSON null, so callers can query it
  // without checking first.
  EXPECT_TRUE(empty->is_null());
  EXPECT_TRUE(JsonBox::Array()->is_array());
  EXPECT_TRUE(JsonBox::Object()->is_object());

  // The nested braces hold one key and value pair, which the JSON library turns into the object
  // {"k": 1}.
  JsonBox a(json{{"k", 1}});
  JsonBox b = a;
  (*b)["k"] = 2;
  // Writing 2 through b must leave a at 1, as it would not if the two boxes shared one value.
  EXPECT_EQ(a->at("k"), 1);
  EXPECT_EQ(b->at("k"), 2);

  JsonBox moved = std::move(b);
  EXPECT_EQ(moved->at("k"), 2);
  b = a;  // a moved-from box takes a new value
  EXPECT_EQ(b->at("k"), 1);

  a = json::array({1, 2});
  EXPECT_EQ(a->size(), 2u);
  // b was copied from a before a became a list, so it keeps the old object.
  EXPECT_EQ(b->at("k"), 1);
  a = JsonBox();
  EXPECT_TRUE(a.isNull());
}

}  // namespace
}  // namespace ts::test
