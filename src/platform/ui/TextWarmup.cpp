#include "platform/ui/TextWarmup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextRasterizer.h"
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
                                           // And laid out, for the renderers that draw with it.
                                           UiRenderer::ForEachLive([&](UiRenderer& r) {
                                             if (!r.store() || r.store() == store) r.Prepare(world, *store, Canvas::ScreenSize());
                                           });
                                         }
                                       }),
                                       true);

// Texts on screen as the scene starts are made now (the first frame draws them), and so are the
// strings they will show later; hidden ones (panels) go first to the worker, then the printable
// ASCII of every size.
void WarmBelow(const GameObject& o, float scale, GlyphAtlas& atlas, std::vector<std::pair<char32_t, int>>& wanted,
               std::vector<int>& sizes, std::vector<int>& shownSizes) {
  if (const Text* text = o.GetComponent<Text>(); text && text->fontSize > 0) {
    const int size = UiRenderer::PixelSize(text->fontSize, scale);
    if (o.activeInHierarchy() && text->enabled()) {
      atlas.Warm(text->text, size);
      if (std::find(shownSizes.begin(), shownSizes.end(), size) == shownSizes.end()) shownSizes.push_back(size);
    } else {
      atlas.Missing(text->text, size, wanted);
    }
    for (const std::string& later : text->laterTexts) atlas.Warm(later, size);
    if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
  }
  for (const GameObject* child : o.children()) WarmBelow(*child, scale, atlas, wanted, sizes, shownSizes);
}

}  // namespace

void TextWarmup::Scene(World& world, TextureStore& store, Vec2 screen) {
  GlyphAtlas& atlas = store.glyphs();
  std::vector<std::pair<char32_t, int>> wanted;
  std::vector<int> sizes, shownSizes;
  Canvas::ForEachLive([&](Canvas& c) {
    const GameObject* o = c.gameObject();
    if (!o || &o->world() != &world || o->IsDestroyed() || o->GetComponent<Canvas>() != &c) return;
    if (o->parent() && o->parent()->GetComponentInParent<Canvas>()) return;  // drawn at its root's scale
    WarmBelow(*o, c.ScaleFactor(screen), atlas, wanted, sizes, shownSizes);
  });
  for (int size : shownSizes) atlas.Warm("0123456789", size);
  std::string ascii;
  for (char c = ' '; c <= '~'; ++c) ascii += c;
  for (int size : sizes) atlas.Missing(ascii, size, wanted);
  TextRasterizer::Shared().Prefetch(wanted);
}

}  // namespace tether
