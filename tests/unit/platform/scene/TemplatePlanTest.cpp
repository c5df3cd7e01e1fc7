// A template's first build records its plan; later copies are built from it. A copy from the
// plan must be the copy the JSON gives: the same objects, properties, components and field
// values, and references to its own objects, never to those of the copy the plan came from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {
namespace {

// Everything a build decides about a tree, as JSON: per object its name, tag, layer, active
// flag, local transform and components (type, enabled, every field as the dump writes it).
nlohmann::json Describe(const GameObject& o) {
  nlohmann::json j;
  j["name"] = o.name;
  j["tag"] = o.tag.str();
  j["layer"] = o.layer;
  j["active"] = o.activeSelf();
  const Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
  j["position"] = {p.x, p.y, p.z};
  j["rotation"] = o.transform().localRotation();
  j["scale"] = {s.x, s.y, s.z};
  for (const auto& c : o.components()) {
    nlohmann::json cj;
    cj["type"] = c->type() ? c->type()->name : "?";
    cj["enabled"] = c->enabled();
    if (c->type()) {
      for (const FieldInfo& f : c->type()->fields) cj[f.name] = f.write(*c);
    }
    j["components"].push_back(cj);
  }
  for (const GameObject* child : o.children()) j["children"].push_back(Describe(*child));
  return j;
}

void Rename(GameObject& o, const std::string& suffix) {
  o.name += suffix;
  for (GameObject* child : o.children()) Rename(*child, suffix);
}

class TemplatePlanTest : public ::testing::Test {
 protected:
  TemplatePlanTest() { Log::SetEcho(false); }
  std::shared_ptr<Assets> assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  World world{WorldSetup{assets, (std::filesystem::temp_directory_path() / "tether-template-plan").string(), 1}};
};

TEST_F(TemplatePlanTest, EveryShippedTemplateCopiedFromItsPlanIsTheCopyFromJson) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(assets->root() / "templates")) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  ASSERT_GT(names.size(), 10u);
  SceneLoader loader(world);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameObject* fromJson = loader.BuildTemplate(name, nullptr);
    ASSERT_NE(assets->TemplatePlanOf(name), nullptr) << "the first build left no plan";
    const nlohmann::json expected = Describe(*fromJson);
    // The copy from JSON is renamed: a reference of the second copy to the first would show it.
    Rename(*fromJson, " (first)");
    GameObject* fromPlan = loader.BuildTemplate(name, nullptr);
    EXPECT_EQ(Describe(*fromPlan), expected);
    world.DiscardUnadopted(fromJson);
    world.DiscardUnadopted(fromPlan);
  }
}

TEST_F(TemplatePlanTest, NestedTemplatesOverridesAndReferencesReplayUnderTheGivenParent) {
  // A child template with a reference of its own, included twice with overrides that change
  // a component in place, add a child and point a reference at the outer tree.
  assets->AddTemplate(
      "PlanInner",
      {{"name", "Inner"},
       {"children", {{{"name", "Tip"}, {"position", {1, 2}}, {"components", {{{"type", "Rigidbody2D"}}}}}}},
       {"components", {{{"type", "DistanceJoint2D"}, {"connectedBody", "Tip"}}}}});
  assets->AddTemplate("PlanOuter",
                      {{"name", "Outer"},
                       {"tag", "Player"},
                       {"children",
                        {{{"template", "PlanInner"},
                          {"name", "Left"},
                          {"position", {-3, 0}},
                          {"rotation", 30},
                          {"components", {{{"type", "DistanceJoint2D"}, {"connectedBody", "Body"}, {"distance", 4}}}}},
                         {{"template", "PlanInner"},
                          {"name", "Right"},
                          {"scale", 2},
                          {"active", false},
                          {"overrides", {{"Tip", {{"position", {5, 6}}, {"children", {{{"name", "Extra"}}}}}}}}},
                         {{"name", "Body"}, {"components", {{{"type", "Rigidbody2D"}, {"enabled", false}}}}}}}});
  GameObject* parent = world.CreateObject("Holder");
  SceneLoader loader(world);
  GameObject* first = loader.BuildTemplate("PlanOuter", parent);
  ASSERT_NE(assets->TemplatePlanOf("PlanOuter"), nullptr);
  const nlohmann::json expected = Describe(*first);
  Rename(*first, " (first)");
  GameObject* second = loader.BuildTemplate("PlanOuter", parent);
  EXPECT_EQ(second->parent(), parent);
  EXPECT_EQ(Describe(*second), expected);
  ASSERT_NE(second->FindChild("Right/Tip/Extra"), nullptr);
  EXPECT_FALSE(second->FindChild("Right")->activeSelf());
  EXPECT_EQ(expected["children"][0]["components"][0]["connectedBody"], "Body");
  EXPECT_EQ(expected["children"][1]["components"][0]["connectedBody"], "Tip");
}

TEST_F(TemplatePlanTest, AReplacedTemplateIsBuiltFromItsNewBody) {
  assets->AddTemplate("PlanSwap", {{"name", "Before"}});
  SceneLoader loader(world);
  loader.BuildTemplate("PlanSwap", nullptr);
  EXPECT_EQ(loader.BuildTemplate("PlanSwap", nullptr)->name, "Before");
  assets->AddTemplate("PlanSwap", {{"name", "After"}});
  EXPECT_EQ(assets->TemplatePlanOf("PlanSwap"), nullptr);
  EXPECT_EQ(loader.BuildTemplate("PlanSwap", nullptr)->name, "After");
  EXPECT_EQ(loader.BuildTemplate("PlanSwap", nullptr)->name, "After");
}

TEST_F(TemplatePlanTest, ABadTemplateLeavesNoPlanAndFailsEveryTime) {
  assets->AddTemplate("PlanBad", {{"name", "Bad"}, {"components", {{{"type", "Rigidbody2D"}, {"mass", "heavy"}}}}});
  SceneLoader loader(world);
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_THROW(loader.BuildTemplate("PlanBad", nullptr), DataError) << "attempt " << attempt;
    EXPECT_EQ(assets->TemplatePlanOf("PlanBad"), nullptr);
  }
}

}  // namespace
}  // namespace tether
