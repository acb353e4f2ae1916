// Lookups, transforms, Instantiate with its Ref remapping, events and value conversion.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Event.h"
#include "platform/core/World.h"
#include "support/TestEngine.h"

namespace tv::test {
namespace {

// Checks four separate things: finding objects and components, composing transforms, copying a
// template, and converting values to a parameter type. Car carries the kinds of state a copy must
// treat differently: a plain value, references inside and outside the template, a reference to
// itself, and an event. Its Paint operation is reached by name, so a call that lands on the wrong
// instance shows up as a changed paint.
class Car : public Component {
 public:
  int paint = 0;
  Ref<GameObject> wheel;       // inside the template: follows the copy
  Ref<GameObject> garage;      // outside: stays
  std::vector<Ref<Car>> selfs; // a Ref to the component itself
  Event onPaint;
  void Paint(int i) { paint = i; }
  void RegisterOperations() override { Op("Paint", &Car::Paint); }
};

TEST(ObjectTest, LookupsByNamePathTagAndType) {
  TestEngine t;
  World& w = t.world;
  GameObject* canvas = w.CreateObject("Canvas");
  GameObject* garage = w.CreateObject("Garage", canvas->transform());
  GameObject* buy = w.CreateObject("BuyBtn", garage->transform());
  GameObject* hiddenBuy = w.CreateObject("BuyBtn");
  // A second BuyBtn, inactive and created later, gives the plain name two candidates.
  hiddenBuy->SetActive(false);
  w.CreateObject("Other")->SetTag("Player");
  buy->AddComponent<Car>();

  EXPECT_EQ(w.Find("Canvas/Garage/BuyBtn"), buy);
  EXPECT_EQ(w.Find("Garage/BuyBtn"), buy) << "a path may start below the root";
  EXPECT_EQ(w.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(w.Find("BuyBtn"), buy) << "the active match wins";
  buy->SetActive(false);
  EXPECT_EQ(w.Find("BuyBtn"), buy) << "else the first match";
  buy->SetActive(true);
  EXPECT_EQ(w.FindWithTag("Player")->name(), "Other");
  EXPECT_EQ(w.FindObjectOfType<Car>()->gameObject(), buy);
  EXPECT_EQ(canvas->GetComponentInChildren<Car>()->gameObject(), buy);
  // The search starts at the object itself, so it yields its own Transform rather than the
  // parent's.
  EXPECT_EQ(buy->GetComponentInParent<Transform>(), buy->transform());
  // buy stays active itself but now sits under an inactive parent, which is enough for the default
  // search to skip it; passing true includes it.
  garage->SetActive(false);
  EXPECT_EQ(canvas->GetComponentInChildren<Car>(), nullptr);
  EXPECT_NE(canvas->GetComponentInChildren<Car>(true), nullptr);
  EXPECT_EQ(w.FindComponentByClass("Car")->gameObject(), buy);
}

TEST(ObjectTest, TransformsComposeAndKeepWorldPoseWhenAsked) {
  TestEngine t;
  GameObject* parent = t.world.CreateObject("P");
  GameObject* child = t.world.CreateObject("C", parent->transform());
  parent->transform()->SetLocalPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  child->transform()->SetLocalPosition({0, 0, 1});
  // The child's offset is turned first, (0, 0, 1) to (1, 0, 0), then moved by (10, 0, 0), giving
  // (11, 0, 0).
  glm::vec3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 11, 1e-5);  // +Z turned 90 degrees about Y points along +X
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_NEAR(child->transform()->forward().x, 1, 1e-5);

  // With true the local values are recomputed: without a parent, position 11 and yaw 90 become the
  // child's own.
  child->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(child->transform()->position().x, 11, 1e-5);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 90, 1e-3);

  glm::vec3 e{10, 20, 30};
  glm::vec3 back = QuatToEuler(EulerToQuat(e));
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 20, 1e-3);
  EXPECT_NEAR(back.z, 30, 1e-3);
}

TEST(ObjectTest, InstantiateCopiesFieldsAndPointsInnerRefsAtTheCopy) {
  TestEngine t;
  GameObject* outside = t.world.CreateObject("Garage");
  GameObject* tmpl = t.world.CreateObject("CarTemplate");
  GameObject* wheel = t.world.CreateObject("Wheel", tmpl->transform());
  wheel->transform()->SetLocalPosition({1, 2, 3});
  auto* car = tmpl->AddComponent<Car>();
  car->paint = 4;
  car->wheel = wheel;
  car->garage = outside;
  car->selfs.push_back(car);
  // Bound by operation name with the argument 7, so a copy can be retargeted; the listener below
  // is a plain closure over this test's counter.
  car->onPaint.Bind(car, "Paint", 7);
  int listenerCalls = 0;
  car->onPaint.AddListener([&] { ++listenerCalls; });
  tmpl->SetActive(false);

  GameObject* copy = t.world.Instantiate(*tmpl);
  ASSERT_NE(copy, tmpl);
  EXPECT_FALSE(copy->activeSelf()) << "the copy is inactive like its template";
  auto* c2 = copy->GetComponent<Car>();
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c2->paint, 4);
  GameObject* wheel2 = copy->transform()->Find("Wheel")->gameObject();
  EXPECT_EQ(c2->wheel.get(), wheel2);
  EXPECT_EQ(c2->garage.get(), outside);
  EXPECT_EQ(c2->selfs.at(0).get(), c2);
  EXPECT_EQ(wheel2->transform()->localPosition, glm::vec3(1, 2, 3));

  // The copy is inactive, yet its bound call still runs.
  c2->onPaint.Invoke();
  EXPECT_EQ(c2->paint, 7) << "the copied binding targets the copy";
  EXPECT_EQ(car->paint, 4);
  EXPECT_EQ(listenerCalls, 0) << "runtime listeners stay with the original";
  EXPECT_TRUE(c2->operations().Find("Paint")) << "operations are bound to the copy";
  c2->CallOperation("Paint", 2);
  EXPECT_EQ(c2->paint, 2);
  EXPECT_EQ(car->paint, 4);
}

TEST(ObjectTest, ValueConversionTable) {
  struct Case {
    Value in;
    ParamType to;
    // nullopt means the conversion is refused, while an empty Value is a success that carries no
    // argument.
    std::optional<Value> out;
  };
  // A text of 3.5 is refused as an int rather than cut to 3, and 2 is refused as a bool although 0
  // converts to false.
  const Case cases[] = {
      {std::string("3"), ParamType::Int, 3},
      {std::string("3.5"), ParamType::Int, std::nullopt},
      {std::string("3.5"), ParamType::Float, 3.5f},
      {7, ParamType::Float, 7.0f},
      {std::string("true"), ParamType::Bool, true},
      {0, ParamType::Bool, false},
      {2, ParamType::Bool, std::nullopt},
      {std::string("MainMenu"), ParamType::String, std::string("MainMenu")},
      {5, ParamType::String, std::string("5")},
      {std::string(""), ParamType::Int, std::nullopt},
      {Value{}, ParamType::Int, std::nullopt},
      {std::string("x"), ParamType::None, Value{}},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertValue(c.in, c.to), c.out) << ValueToText(c.in) << " -> " << ParamTypeName(c.to);
}

}  // namespace
}  // namespace tv::test
