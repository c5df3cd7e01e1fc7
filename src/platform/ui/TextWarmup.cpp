#include "platform/ui/TextWarmup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRenderer.h"

namespace tether {

namespace {

// Every scene load warms the shared store's glyphs once something draws with it (the game, the
// benchmarks, tests that render); worlds that never draw are left alone.
[[maybe_unused]] const bool kHooked = (World::AddSceneLoadHook([](World& world) {
                                         if (TextureStore* store = TextureStore::SharedIfMade()) {
                                           TextWarmup::Scene(world, *store, Canvas::ScreenSize());
                                         }
                                       }),
                                       true);

void WarmBelow(const GameObject& o, float scale, GlyphAtlas& atlas, std::vector<int>& sizes) {
  if (const Text* text = o.GetComponent<Text>(); text && text->fontSize > 0) {
    const int size = UiRenderer::PixelSize(text->fontSize, scale);
    if (!text->text.empty()) atlas.Warm(text->text, size);
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  for (const GameObject* child : o.children()) WarmBelow(*child, scale, atlas, sizes);
}

}  // namespace

void TextWarmup::Scene(World& world, TextureStore& store, Vec2 screen) {
  GlyphAtlas& atlas = store.glyphs();
  std::vector<int> sizes;
  Canvas::ForEachLive([&](Canvas& c) {
    const GameObject* o = c.gameObject();
    if (!o || &o->world() != &world || o->IsDestroyed() || o->GetComponent<Canvas>() != &c) return;
    if (o->parent() && o->parent()->GetComponentInParent<Canvas>()) return;  // drawn at its root's scale
    WarmBelow(*o, c.ScaleFactor(screen), atlas, sizes);
  });
  if (sizes.empty()) return;
  std::string ascii;
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  atlas.Prefetch(ascii, sizes);
}

}  // namespace tether
