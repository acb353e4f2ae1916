// A body's settings as fields: scene files and scripts set them by name, and each write there
// takes a settings stamp as a write from code does, so a parked body notices the change.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneFile.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

TEST(BodyFields, AFileAndASetFieldWriteTheSettingsAndTakeAStamp) {
  TestEngine t;
  ComponentTypes types;
  types.Add<Rigidbody>();
  SceneLoadOptions options;
  options.types = &types;
  uint64_t before = BodySettingStamp::Current();
  SceneLoad s = LoadSceneText(t.world, R"({"version": 1, "objects": [{"name": "Probe", "components": [
      {"class": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 3.5, "centerOfMass": [0, -0.2, 0]}]}]})",
                              "probe.json", nullptr, options);
  ASSERT_TRUE(s) << s.error;
  auto& body = s.scene.Require<Rigidbody>("Probe");
  EXPECT_TRUE(body.isKinematic);
  EXPECT_FALSE(body.useGravity);
  EXPECT_FLOAT_EQ(body.mass, 3.5f);
  EXPECT_EQ(glm::vec3(body.centerOfMass), glm::vec3(0, -0.2f, 0));
  EXPECT_GT(BodySettingStamp::Current(), before);

  struct Case {
    const char* field;
    const char* text;
  } cases[] = {{"mass", "2"}, {"drag", "0.5"}, {"canSleep", "false"}, {"isKinematic", "false"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    FieldInfo* f = body.fields().Find(c.field);
    ASSERT_NE(f, nullptr);
    uint64_t stamp = BodySettingStamp::Current();
    EXPECT_FALSE(SetFieldFromText(*f, c.text, {}).has_value());
    EXPECT_TRUE(FieldEqualsText(*f, c.text));
    EXPECT_GT(BodySettingStamp::Current(), stamp);
  }
  EXPECT_TRUE(SetFieldFromText(*body.fields().Find("mass"), "heavy", {}).has_value()) << "not a number";
  EXPECT_FLOAT_EQ(body.mass, 2);
}

}  // namespace
}  // namespace tv::test
