// Lookups of a component by class answer as dynamic_cast does, whether a class is met for the
// first time or again: bases find their derived classes, unrelated classes find nothing,
// destroyed components are passed over, and the first match in attachment order wins.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "unit/platform/core/CoreTestSupport.h"

namespace tether::testing {
namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square final : public Shape {};
class Label : public Component {};
/// Not a component: reached only through the classes that also derive from it.
class Glowing {
 public:
  virtual ~Glowing() = default;
  float brightness = 1;
};
class Lamp final : public Component, public Glowing {};

TEST(ComponentLookup, ClassesBasesAndStrangersAnswerTheSameEveryTime) {
  Log::SetEcho(false);
  World world;
  GameObject* a = world.Spawn("a");
  Label* label = a->AddComponent<Label>();
  Round* round = a->AddComponent<Round>();
  GameObject* b = world.Spawn("b");
  Square* square = b->AddComponent<Square>();
  Lamp* lamp = b->AddComponent<Lamp>();
  GameObject* empty = world.Spawn("empty");

  struct Expect {
    const char* what;
    Component* shape;
    Component* round;
    Component* square;
    Component* label;
    Glowing* glowing;
  };
  const std::pair<GameObject*, Expect> cases[] = {
      {a, {"a", round, round, nullptr, label, nullptr}},
      {b, {"b", square, nullptr, square, nullptr, lamp}},
      {empty, {"empty", nullptr, nullptr, nullptr, nullptr, nullptr}},
  };
  for (int pass = 0; pass < 3; ++pass) {  // the first pass learns the classes, the others reuse that
    for (const auto& [o, e] : cases) {
      SCOPED_TRACE(std::string(e.what) + " pass " + std::to_string(pass));
      EXPECT_EQ(o->GetComponent<Shape>(), e.shape);
      EXPECT_EQ(o->GetComponent<Round>(), e.round);
      EXPECT_EQ(o->GetComponent<Square>(), e.square);
      EXPECT_EQ(o->GetComponent<Label>(), e.label);
      EXPECT_EQ(o->GetComponent<Glowing>(), e.glowing);
      EXPECT_EQ(o->GetComponent<Lamp>(), e.glowing ? lamp : nullptr);
    }
  }
  // The Glowing part of a lamp sits past its Component part: the pointer must be adjusted.
  EXPECT_NE(static_cast<void*>(b->GetComponent<Glowing>()), static_cast<void*>(lamp));
  EXPECT_FLOAT_EQ(b->GetComponent<Glowing>()->brightness, 1);

  // A second shape behind the first; the first one destroyed, the next takes its place.
  Square* second = a->AddComponent<Square>();
  EXPECT_EQ(a->GetComponent<Shape>(), round);
  world.Destroy(round);
  world.RunFrame(kFrame);  // components go at the end of the frame
  EXPECT_EQ(a->GetComponent<Shape>(), second);
  EXPECT_EQ(a->GetComponent<Round>(), nullptr);
  EXPECT_EQ(label->GetComponent<Square>(), second) << "from a sibling component";
  EXPECT_EQ(a->GetComponentsInChildren<Shape>(), std::vector<Shape*>{second});
}

}  // namespace
}  // namespace tether::testing
