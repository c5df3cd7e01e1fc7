// The panels over a level in every look, as the shipped scenes load them: the cards that cover
// the playfield (the level-finished panel, the achievement banner) are opaque, so the world never
// shows through the interface, and every text on a card or a button reads against it (a contrast
// of at least 4.5 to 1, the usual bar for text).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LevelPlaythrough.h"
#include "unit/platform/system/TempDirectory.h"

namespace tether {
namespace {

float Luminance(Color c) {
  auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

/// Contrast of `text` (blended over `back` by its alpha) against the opaque `back`.
float Contrast(Color text, Color back) {
  const Color seen = Color::Lerp(back, text, text.a);
  const float a = Luminance(seen) + 0.05f, b = Luminance(back) + 0.05f;
  return std::max(a, b) / std::min(a, b);
}

GameObject* FindUnder(GameObject& root, const std::string& name) {
  if (root.name == name) return &root;
  for (GameObject* c : root.children()) {
    if (GameObject* found = FindUnder(*c, name)) return found;
  }
  return nullptr;
}

TEST(LookPanels, CardsAreOpaqueAndTheirTextsReadInEveryLook) {
  Log::SetEcho(false);
  auto assets = std::make_shared<Assets>(TETHER_TEST_ASSETS);
  std::vector<std::string> scenes = test::ShippedLevels(*assets);
  ASSERT_EQ(scenes.size(), 32u);
  scenes.push_back("menu");  // its banner too
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    TempDirectory data;
    World world(WorldSetup{assets, data.path.string(), 1});
    world.LoadSceneNow(scene);
    int cards = 0, texts = 0;
    for (GameObject* root : world.AllObjects()) {
      if (root->parent()) continue;
      for (const char* name : {"LevelFinishedPanel", "AchievementBannerPanel", "PausePanel", "DeathPanel"}) {
        GameObject* panel = FindUnder(*root, name);
        if (!panel) continue;
        const Image* card = panel->GetComponent<Image>();
        ASSERT_NE(card, nullptr) << name;
        const bool coversThePlayfield = std::string(name) != "PausePanel" && std::string(name) != "DeathPanel";
        if (coversThePlayfield) {
          EXPECT_EQ(card->color.a, 1.0f) << name << " lets the world show through";
          ++cards;
        }
        // Each text against the nearest opaque image it sits on (a button, or the card); texts
        // straight on a dimmed backdrop sit over the world, which no colour here decides.
        std::function<void(GameObject&, const Image*)> walk = [&](GameObject& o, const Image* back) {
          if (const Image* own = o.GetComponent<Image>()) back = own;
          if (const Text* t = o.GetComponent<Text>(); t && back && back->color.a == 1.0f && !t->text.empty()) {
            EXPECT_GE(Contrast(t->color, back->color), 4.5f)
                << name << ": \"" << t->text << "\" on " << back->gameObject()->name;
            ++texts;
          }
          for (GameObject* c : o.children()) walk(*c, back);
        };
        walk(*panel, nullptr);
      }
    }
    EXPECT_GE(cards, scene == "menu" ? 1 : 2);
    EXPECT_GT(texts, scene == "menu" ? 0 : 5);
  }
}

}  // namespace
}  // namespace tether
