// Component fields by name: registration, text round trips, references by name, bad values.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Checks that component members can be read and written as text through names registered at run
// time. Tuned ties each name to a member in RegisterOperations; the tests look up a FieldInfo,
// read it with FieldToText and change it with SetFieldFromText, which returns nullopt on success.
// References travel as object names, so the setter also takes a resolver that turns a name into a
// GameObject.
enum class Drive : uint8_t { Front, Rear, All };

class Marker : public Component {};

class Tuned : public Component {
 public:
  // These defaults are also the expected starting texts in the table of the first test, so change
  // both together.
  int stage = 2;
  float topSpeed = 180.5f;
  bool nitro = false;
  std::string title = "Coupe";
  glm::vec3 offset{1, 2, 3};
  // Its text form is the underlying number, so Rear reads as 1 and All as 2.
  Drive drive = Drive::Rear;
  Ref<GameObject> panel;
  Ref<Marker> marker;
  std::vector<float> gears{3.5f, 2.1f};
  std::vector<Ref<GameObject>> lights;
  // Runs for each instance, copies included, so that a name leads to the member of that very
  // object.
  void RegisterOperations() override {
    Field("stage", &Tuned::stage);
    Field("topSpeed", &Tuned::topSpeed);
    Field("nitro", &Tuned::nitro);
    Field("title", &Tuned::title);
    Field("offset", &Tuned::offset);
    Field("drive", &Tuned::drive);
    Field("panel", &Tuned::panel);
    Field("marker", &Tuned::marker);
    Field("gears", &Tuned::gears);
    Field("lights", &Tuned::lights);
  }
};

TEST(FieldsTest, ReadsAndWritesEveryKindByName) {
  TestEngine t;
  GameObject* car = t.world.CreateObject("Car");
  GameObject* hud = t.world.CreateObject("Hud");
  GameObject* flag = t.world.CreateObject("Flag");
  flag->AddComponent<Marker>();
  auto* c = car->AddComponent<Tuned>();
  // For a Ref<Marker> the name is still that of the object; the field ends up holding the object's
  // Marker component.
  FieldResolver find = [&](std::string_view n) { return t.world.Find(n); };

  struct Case { const char* field; const char* type; const char* before; const char* set; const char* after; };
  const Case cases[] = {
      {"stage", "int", "2", "5", "5"},
      {"topSpeed", "float", "180.5", "200.25", "200.25"},
      {"nitro", "bool", "false", "true", "true"},
      {"title", "string", "Coupe", "Road Runner", "Road Runner"},
      {"offset", "vec3", "1 2 3", "0.5 -1 4", "0.5 -1 4"},
      {"drive", "enum", "1", "2", "2"},
      {"panel", "Ref<GameObject>", "none", "Hud", "Hud"},
      {"marker", "Ref<Marker>", "none", "Flag", "Flag"},
      {"gears", "list<float>", "3.5, 2.1", "4, 3, 2", "4, 3, 2"},
      {"lights", "list<Ref<GameObject>>", "", "Hud, Flag", "Hud, Flag"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.field);
    FieldInfo* f = c->fields().Find(k.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TypeName(), k.type);
    EXPECT_EQ(FieldToText(*f), k.before);
    EXPECT_EQ(SetFieldFromText(*f, k.set, find), std::nullopt);
    EXPECT_EQ(FieldToText(*f), k.after);
    EXPECT_TRUE(FieldEqualsText(*f, k.after));
  }
  EXPECT_EQ(c->drive, Drive::All);
  EXPECT_EQ(c->panel.get(), hud);
  EXPECT_EQ(c->marker.get(), flag->GetComponent<Marker>());
  ASSERT_EQ(c->lights.size(), 2u);
  EXPECT_EQ(c->lights[1].get(), flag);
  // Floats near 200 lie about 0.000015 apart, so 200.2500001 rounds to the stored 200.25.
  EXPECT_TRUE(FieldEqualsText(*c->fields().Find("topSpeed"), "200.2500001")) << "numbers compare as numbers";
  EXPECT_FALSE(FieldEqualsText(*c->fields().Find("title"), "road runner")) << "text compares exactly";
}

TEST(FieldsTest, BadValuesAreRefusedAndLeaveTheFieldAsItWas) {
  TestEngine t;
  GameObject* car = t.world.CreateObject("Car");
  t.world.CreateObject("Plain");
  auto* c = car->AddComponent<Tuned>();
  FieldResolver find = [&](std::string_view n) { return t.world.Find(n); };
  // The values fail for different reasons: 99999999999 exceeds a 32-bit int, nan is not accepted
  // as a speed, "1 2" lacks a third component, Missing names no object, and Plain exists but has
  // no Marker.
  const std::pair<const char*, const char*> bad[] = {
      {"stage", "fast"}, {"stage", "99999999999"}, {"topSpeed", "nan"}, {"nitro", "yes"},
      {"offset", "1 2"}, {"panel", "Missing"}, {"marker", "Plain"},
  };
  for (auto [field, text] : bad) {
    SCOPED_TRACE(field);
    FieldInfo* f = c->fields().Find(field);
    std::string before = FieldToText(*f);
    EXPECT_NE(SetFieldFromText(*f, text, find), std::nullopt);
    EXPECT_EQ(FieldToText(*f), before);
  }
}

TEST(FieldsTest, CopiesRegisterTheirOwnFields) {
  TestEngine t;
  GameObject* tmpl = t.world.CreateObject("Tmpl");
  auto* c = tmpl->AddComponent<Tuned>();
  c->stage = 4;
  GameObject* copy = t.world.Instantiate(*tmpl);
  auto* cc = copy->GetComponent<Tuned>();
  ASSERT_NE(cc, nullptr);
  FieldInfo* f = cc->fields().Find("stage");
  EXPECT_EQ(FieldToText(*f), "4");
  // An int needs no name lookup, so an empty resolver will do.
  ASSERT_EQ(SetFieldFromText(*f, "1", {}), std::nullopt);
  EXPECT_EQ(cc->stage, 1);
  EXPECT_EQ(c->stage, 4) << "a copy's field is its own";
}

}  // namespace
}  // namespace tv::test
