// Bindings in scene data are checked when the scene is read: the component type, the
// operation and its argument, and the target object.
#include <gtest/gtest.h>

#include "unit/platform/ui/UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/scene/DataError.h"

namespace tether::testing {
namespace {

// Root gets three children: Target carries a UiProbe, Plain has no components and serves the
// missing-component row, and Go has the Button whose onClick holds the binding under test.
nlohmann::json SceneWithBinding(nlohmann::json binding) {
  return {{"name", "Root"},
          {"children",
           {{{"name", "Target"}, {"components", {{{"type", "UiProbe"}}}}},
            {{"name", "Plain"}},
            {{"name", "Go"}, {"components", {{{"type", "Button"}, {"onClick", {std::move(binding)}}}}}}}}};
}

// One refused binding. The message is a fragment searched for in the error text, so wording around
// it may change; what only labels failures.
struct BadBinding {
  const char* what;
  nlohmann::json binding;
  const char* message;
};

// Takes the world and assets from UiWorld and the row from the parameter, so each row runs as a
// separate test on its own fixture.
class BindingReader : public UiWorld, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BindingReader, RefusesTheSceneNamingTheButtonField) {
  const BadBinding& c = GetParam();
  // Stays outside the try block: the refusal has to come from Instantiate, and a throw from here
  // would fail the test.
  assets->AddTemplate("bad", SceneWithBinding(c.binding));
  try {
    world->Instantiate("bad");
    // Reached only when Instantiate returns normally. An exception of another type is not caught
    // below and fails the test too.
    FAIL() << c.what << ": the template was accepted";
  } catch (const DataError& e) {
    const std::string text = e.what();
    EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
    EXPECT_EQ(e.location.component, "Button") << text;
    EXPECT_EQ(e.location.field, "onClick") << text;
    // A substring check, so the location may give a longer path as long as it includes the
    // button's name.
    EXPECT_NE(e.location.object.find("Go"), std::string::npos) << text;
  }
}

// Rows mostly take a working binding to Target's UiProbe and spoil one thing. Add needs an
// integer, so "three", 2.5 and a missing argument are all refused, while Ping refuses even a valid
// 1.
const BadBinding kBad[] = {
    {"unknown operation", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Explode"}},
     "UiProbe has no bindable operation 'Explode'"},
    {"unknown component type", {{"target", "Target"}, {"component", "NoSuchThing"}, {"operation", "Ping"}},
     "no component type named 'NoSuchThing'"},
    {"argument of the wrong type", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", "three"}},
     "bad argument for UiProbe.Add: expected an integer"},
    {"a fraction for an integer", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", 2.5}},
     "bad argument for UiProbe.Add"},
    {"missing argument", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}},
     "UiProbe.Add needs an argument"},
    {"argument for an operation without one", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Ping"}, {"argument", 1}},
     "UiProbe.Ping takes no argument"},
    {"target without that component", {{"target", "Plain"}, {"component", "UiProbe"}, {"operation", "Ping"}},
     "the object has no UiProbe component"},
    {"target not in the file", {{"target", "Elsewhere"}, {"component", "UiProbe"}, {"operation", "Ping"}},
     "refers to 'Elsewhere'"},
    {"no target", {{"component", "UiProbe"}, {"operation", "Ping"}}, "needs a \"target\""},
    {"unknown key", {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Ping"}, {"args", 1}},
     "unknown key 'args'"},
    {"not an object", "Target.Ping", "expected a binding"},
};

// Generated test names end in the row's index, so inserting a row in the middle renames the ones
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, BindingReader, ::testing::ValuesIn(kBad));

TEST_F(UiWorld, GoodBindingLoadsInvokesAndDumpsByName) {
  assets->AddTemplate("good", SceneWithBinding(
                                  {{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", 4}}));
  world->Instantiate("good");
  Button* go = Find<Button>("Go");
  // Has to be an ASSERT: the lines below index element 0, which must not happen on an empty list.
  ASSERT_EQ(go->onClick.size(), 1u);
  go->onClick[0].Invoke();
  go->onClick[0].Invoke();
  // Two invocations adding 4 each give 8, so the stored argument is still there after the first
  // call.
  EXPECT_EQ(Find<UiProbe>("Target")->sum, 8);
  // Writing the loaded binding must give back the same four keys it was read from, with the target
  // as a name.
  const nlohmann::json dumped = FieldCodec<Binding>::Write(go->onClick[0]);
  EXPECT_EQ(dumped, (nlohmann::json{{"target", "Target"}, {"component", "UiProbe"}, {"operation", "Add"}, {"argument", 4}}));
}

}  // namespace
}  // namespace tether::testing
