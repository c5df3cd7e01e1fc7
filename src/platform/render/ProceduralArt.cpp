#include "platform/render/ProceduralArt.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BuildId.h"
#include "platform/core/StartupTrace.h"
#include "platform/render/ArtCanvas.h"
#include "platform/render/AtlasCache.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RectPacker.h"
#include "platform/render/TextureStore.h"

namespace tether {

namespace {

using C = ArtCanvas;
constexpr float kPi = 3.14159265f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color Grey(float v, float a = 1) { return {v, v, v, a}; }
constexpr Color kBody{0.10f, 0.05f, 0.16f, 1};  // the character's silhouette
constexpr Color kGlowEye{0.55f, 0.97f, 1.0f, 1};

float Frac(float v) { return v - std::floor(v); }
float Tri(float v) { return 1 - std::abs(2 * Frac(v) - 1); }  // triangle wave 0..1..0

// Its address lies in the code that paints: the build-id of the object holding it keys the cache.
const char kPainterMark = 0;

// Threads painting the atlas: each holds one cell's float canvas at a time.
constexpr unsigned kPainters = 4;

struct Cell {
  const char* name;
  int width, height;
  std::function<void(ArtCanvas&)> paint;
};

// Two faces catch the light differently, so flat shapes read as solid.
Color Faceted(Vec2 p, float splitX) { return p.x < splitX ? kWhite : Grey(0.8f); }

void Coin(ArtCanvas& a) {
  const float k = a.width() / 128.0f;
  const Vec2 c = a.center();
  a.Glow(c, 64 * k, {1, 0.85f, 0.4f, 0.35f}, 2);
  a.Fill([&](Vec2 p) { return C::Circle(p, c, 50 * k); }, Color{0.80f, 0.48f, 0.08f, 1});
  a.Fill([&](Vec2 p) { return C::Circle(p, c, 44 * k); },
         [&](Vec2 p) { return Color::Lerp({1, 0.72f, 0.18f, 1}, {1, 0.90f, 0.45f, 1}, Clamp((p.y - c.y) / (80 * k) + 0.5f, 0, 1)); });
  a.Fill([&](Vec2 p) { return std::abs(C::Circle(p, c, 32 * k)) - 2.5f * k; }, Color{0.86f, 0.55f, 0.10f, 1});
  a.Fill([&](Vec2 p) { return C::Box(p, c, {5 * k, 18 * k}, 4 * k); }, Color{0.86f, 0.55f, 0.10f, 1});
  a.Fill([&](Vec2 p) { return std::max(C::Circle(p, c + Vec2{-16 * k, 16 * k}, 16 * k), C::Circle(p, c, 44 * k)); },
         Color{1, 1, 0.9f, 0.45f});
}

void Character(ArtCanvas& a, Color body, Color scarf, Color eyes) {
  const Vec2 c = a.center();
  // Legs, body and head in one silhouette; two eyes and a scarf carry the accent colour.
  a.Fill([&](Vec2 p) { return C::Segment(p, c + Vec2{-14, -30}, c + Vec2{-16, -58}, 7); }, body);
  a.Fill([&](Vec2 p) { return C::Segment(p, c + Vec2{14, -30}, c + Vec2{18, -58}, 7); }, body);
  a.Fill([&](Vec2 p) { return C::Box(p, c + Vec2{0, -6}, {30, 32}, 22); }, body);
  a.Fill([&](Vec2 p) { return C::Circle(p, c + Vec2{2, 30}, 28); }, body);
  a.Fill([&](Vec2 p) { return C::Box(p, c + Vec2{0, 6}, {31, 5}, 4); }, scarf);
  a.Fill([&](Vec2 p) { return C::Segment(p, c + Vec2{-26, 6}, c + Vec2{-52, 16}, 4.5f); }, scarf);
  a.Fill([&](Vec2 p) { return C::Box(p, c + Vec2{10, 32}, {5, 8}, 5); }, eyes);
  a.Fill([&](Vec2 p) { return C::Box(p, c + Vec2{24, 32}, {4, 7}, 4); }, eyes);
}

// A horizontally seamless ridge line: heights are sums of whole periods across the cell.
void Ridge(ArtCanvas& a, const std::function<float(float)>& height, bool shaded) {
  const float w = static_cast<float>(a.width());
  a.Fill(
      [&](Vec2 p) {
        const float h = height(p.x / w);
        const float slope = (height((p.x + 1) / w) - height((p.x - 1) / w)) * 0.5f;
        return (p.y - h) / std::sqrt(1 + slope * slope);
      },
      [&](Vec2 p) {
        if (!shaded) return kWhite;
        return Grey(Lerp(0.78f, 1.0f, Clamp(p.y / a.height(), 0, 1)));
      });
}

float Pine(Vec2 p, float baseX, float baseY, float height) {
  float d = 1e9f;
  for (int tier = 0; tier < 3; ++tier) {
    const float y0 = baseY + height * (0.15f + tier * 0.25f);
    const float half = height * (0.32f - tier * 0.07f);
    const float top = y0 + height * 0.42f;
    d = std::min(d, C::Polygon(p, {{baseX - half, y0}, {baseX + half, y0}, {baseX, top}}));
  }
  return std::min(d, C::Box(p, {baseX, baseY + height * 0.1f}, {height * 0.04f, height * 0.12f}));
}

// A lower bound of Pine's distance outside the box around its tiers and trunk: the distance to
// that box (0 inside it, where the tree may be nearer still).
float PineBoundsDistance(Vec2 p, float baseX, float baseY, float height) {
  const float dx = std::max(std::abs(p.x - baseX) - height * 0.32f, 0.0f);
  const float dy = std::max({baseY - height * 0.02f - p.y, p.y - (baseY + height * 1.07f), 0.0f});
  return std::sqrt(dx * dx + dy * dy);
}
// Far above the rounding of either distance (texels).
constexpr float kSkipSlack = 0.01f;

std::vector<Cell> Cells() {
  return {
      {"mountain", 1024, 256, [](ArtCanvas& a) {
         Ridge(a, [](float x) {
           return 70 + 90 * Tri(x * 3 + 0.1f) + 40 * Tri(x * 7 + 0.35f) + 14 * Tri(x * 17 + 0.6f);
         }, true);
       }},
      {"hill", 1024, 256, [](ArtCanvas& a) {
         Ridge(a, [](float x) {
           return 110 + 40 * std::sin(2 * kPi * (x * 2 + 0.2f)) + 22 * std::sin(2 * kPi * (x * 5 + 0.7f)) +
                  8 * std::sin(2 * kPi * x * 11);
         }, false);
       }},
      {"trees", 1024, 256, [](ArtCanvas& a) {
         constexpr int kTrees = 16;
         const float spacing = a.width() / static_cast<float>(kTrees);
         a.Fill([&](Vec2 p) {
           const int i = static_cast<int>(p.x / spacing);
           float d = p.y - 18;  // the ground strip they stand on
           for (int j = i - 1; j <= i + 1; ++j) {
             // The texel's coverage depends on the distance only below half a texel: a texel
             // covered already, or a tree whose bounds lie farther than that (or than a nearer
             // shape), keeps the texel as it is; most of this costly cell is skipped so.
             if (d <= -0.5f - kSkipSlack) break;
             const int t = (j + kTrees) % kTrees;
             const float h = 150 + 80 * Tri(t * 0.37f + 0.2f);
             const float x = (j + 0.5f) * spacing + 10 * std::sin(t * 2.1f);
             const float bound = PineBoundsDistance(p, x, 10, h);
             if (bound > 0 && bound >= std::min(d, 0.5f) + kSkipSlack) continue;
             d = std::min(d, Pine(p, x, 10, h));
           }
           return d;
         }, kWhite);
       }},
      {"blade", 256, 256, [](ArtCanvas& a) {
         const Vec2 c = a.center();
         auto hole = [&](Vec2 p) { return -C::Circle(p, c, 11); };
         a.Fill([&](Vec2 p) {
           const Vec2 d = p - c;
           const float angle = std::atan2(d.y, d.x);
           const float r = 104 + 20 * Frac(angle / (2 * kPi) * 16);  // sixteen hooked teeth
           return std::max(d.Magnitude() - r, hole(p));
         }, Grey(0.85f));
         a.Fill([&](Vec2 p) { return std::max(C::Circle(p, c, 80), hole(p)); }, kWhite);
         a.Fill([&](Vec2 p) { return std::max(std::abs(C::Circle(p, c, 52)) - 3, hole(p)); }, Grey(0.8f));
         a.Fill([&](Vec2 p) { return std::max(C::Circle(p, c, 26), hole(p)); }, Grey(0.7f));
       }},
      {"sun", 256, 256, [](ArtCanvas& a) {
         a.Glow(a.center(), 128, {1, 0.72f, 0.42f, 0.7f}, 2.2f);
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 54); }, Color{1, 0.93f, 0.72f, 1});
       }},
      {"cloud", 256, 128, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) {
           float d = std::min({C::Circle(p, {80, 52}, 34), C::Circle(p, {128, 68}, 46), C::Circle(p, {178, 54}, 32),
                               C::Box(p, {128, 38}, {92, 20}, 20)});
           return std::max(d, 20 - p.y);
         }, [](Vec2 p) { return Grey(Lerp(0.85f, 1.0f, Clamp((p.y - 20) / 90, 0, 1))); });
       }},
      {"vignette", 256, 256, [](ArtCanvas& a) {
         const Vec2 c = a.center();
         a.Fill([&](Vec2 p) { return C::Box(p, c, {128, 128}); }, [&](Vec2 p) {
           const float r = ((p - c) / 128).Magnitude();
           const float t = Clamp((r - 0.6f) / 0.8f, 0, 1);
           return Color{0.05f, 0.0f, 0.08f, t * t * (3 - 2 * t) * 0.7f};
         });
       }},
      {"coin_big", 256, 256, Coin},
      {"cannon", 256, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Box(p, {150, 70}, {86, 24}, 8); }, kWhite);
         a.Fill([](Vec2 p) { return C::Box(p, {234, 70}, {10, 31}, 4); }, Grey(0.85f));
         a.Fill([](Vec2 p) { return C::Box(p, {110, 70}, {6, 26}, 3); }, Grey(0.8f));
         a.Fill([](Vec2 p) { return std::max(C::Circle(p, {84, 40}, 42), 4 - p.y); }, Grey(0.78f));
         a.Fill([](Vec2 p) { return std::abs(C::Circle(p, {84, 40}, 20)) - 4; }, kWhite);
       }},
      {"hammer", 128, 256, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Box(p, {64, 104}, {9, 100}, 6); }, Grey(0.72f));
         a.Fill([](Vec2 p) { return C::Box(p, {64, 212}, {60, 36}, 7); }, kWhite);
         a.Fill([](Vec2 p) { return C::Box(p, {64, 212}, {60, 6}, 2); }, Grey(0.78f));
         a.Fill([](Vec2 p) { return C::Circle(p, {64, 12}, 10); }, Grey(0.85f));
       }},
      {"spikes", 256, 64, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           float d = 1e9f;
           for (int i = 0; i < 4; ++i) {
             const float x0 = i * 64.0f;
             d = std::min(d, C::Polygon(p, {{x0 + 2, 0}, {x0 + 62, 0}, {x0 + 32, 62}}));
           }
           return d;
         }, [](Vec2 p) { return Faceted(p, std::floor(p.x / 64) * 64 + 32); });
       }},
      // The row of spikes grown by four texels, six texels taller: drawn behind "spikes" in a
      // dark tint (bottoms aligned), it outlines them against any sky or ground.
      {"spikes_edge", 256, 70, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           float d = 1e9f;
           for (int i = 0; i < 4; ++i) {
             const float x0 = i * 64.0f;
             d = std::min(d, C::Polygon(p, {{x0 + 2, 0}, {x0 + 62, 0}, {x0 + 32, 62}}) - 4);
           }
           return d;
         }, kWhite);
       }},
      {"platform", 256, 64, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Box(p, {128, 32}, {126, 28}, 12); },
                [](Vec2 p) { return p.y > 50 ? kWhite : Grey(0.7f); });
       }},
      {"gradient_sky", 16, 256, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {8, 128}); }, [](Vec2 p) {
           const float t = p.y / 256;
           return t < 0.45f ? Color::Lerp(palette::kSkyBottom, palette::kSkyMiddle, t / 0.45f)
                            : Color::Lerp(palette::kSkyMiddle, palette::kSkyTop, (t - 0.45f) / 0.55f);
         });
       }},
      // White that grows from clear at the bottom to opaque at the top: laid over a plain tinted
      // square, it makes a sky gradient of any two colours.
      {"sky_fade", 16, 256, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {8, 128}); }, [](Vec2 p) {
           const float t = Clamp(p.y / 256, 0, 1);
           return Color{1, 1, 1, t * t * (3 - 2 * t)};
         });
       }},
      // The dark silhouette with cyan eyes, and a light one that takes a tint's colour (the
      // character's bright looks): its scarf a shade of the tint, its eyes dark.
      {"character", 128, 128, [](ArtCanvas& a) { Character(a, kBody, palette::kEnergy, kGlowEye); }},
      {"character_light", 128, 128, [](ArtCanvas& a) { Character(a, Grey(0.96f), Grey(0.55f), kBody); }},
      {"coin", 128, 128, Coin},
      {"circle", 128, 128, [](ArtCanvas& a) { a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 60); }, kWhite); }},
      {"soft_circle", 128, 128, [](ArtCanvas& a) { a.Glow(a.center(), 64, kWhite, 2); }},
      {"triangle", 128, 128, [](ArtCanvas& a) { a.Fill([](Vec2 p) { return C::Polygon(p, {{6, 10}, {122, 10}, {64, 118}}); }, kWhite); }},
      {"spike", 64, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Polygon(p, {{2, 0}, {62, 0}, {32, 126}}); }, [](Vec2 p) { return Faceted(p, 32); });
       }},
      {"rounded_rect", 128, 128, [](ArtCanvas& a) { a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {62, 62}, 20); }, kWhite); }},
      {"ring", 128, 128, [](ArtCanvas& a) { a.Fill([&](Vec2 p) { return std::abs(C::Circle(p, a.center(), 52)) - 8; }, kWhite); }},
      {"star", 128, 128, [](ArtCanvas& a) {
         std::vector<Vec2> v;
         for (int i = 0; i < 10; ++i) {
           const float ang = kPi / 2 + i * kPi / 5, r = i % 2 ? 25.0f : 60.0f;
           v.push_back(a.center() + Vec2{std::cos(ang) * r, std::sin(ang) * r - 4});
         }
         a.Fill([&](Vec2 p) { return C::Polygon(p, v); }, kWhite);
       }},
      {"hinge", 128, 128, [](ArtCanvas& a) {
         const Vec2 c = a.center();
         a.Glow(c, 62, Grey(1, 0.35f), 2);
         a.Fill([&](Vec2 p) { return C::Circle(p, c, 40); }, Grey(1, 0.25f));
         a.Fill([&](Vec2 p) { return std::abs(C::Circle(p, c, 40)) - 7; }, kWhite);
         a.Fill([&](Vec2 p) { return C::Circle(p, c, 15); }, kWhite);
       }},
      {"hinge_crack1", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           return std::min({C::Segment(p, {34, 86}, {52, 70}, 2.5f), C::Segment(p, {52, 70}, {46, 58}, 2.5f),
                            C::Segment(p, {46, 58}, {60, 46}, 2.5f)});
         }, kWhite);
       }},
      {"hinge_crack2", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           return std::min({C::Segment(p, {94, 40}, {78, 54}, 2.5f), C::Segment(p, {78, 54}, {84, 66}, 2.5f),
                            C::Segment(p, {84, 66}, {70, 76}, 2.5f), C::Segment(p, {90, 86}, {80, 70}, 2),
                            C::Segment(p, {40, 34}, {54, 50}, 2)});
         }, kWhite);
       }},
      {"character_head", 64, 64, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 28); }, kBody);
         a.Fill([&](Vec2 p) { return C::Box(p, {40, 36}, {4, 7}, 4); }, kGlowEye);
       }},
      {"character_body", 64, 64, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {26, 30}, 18); }, kBody);
         a.Fill([&](Vec2 p) { return C::Box(p, {32, 48}, {27, 5}, 4); }, palette::kEnergy);
       }},
      {"character_arm", 32, 64, [](ArtCanvas& a) { a.Fill([](Vec2 p) { return C::Segment(p, {16, 54}, {16, 10}, 7); }, kBody); }},
      {"character_leg", 32, 64, [](ArtCanvas& a) { a.Fill([](Vec2 p) { return C::Segment(p, {16, 54}, {16, 8}, 8); }, kBody); }},
      {"eye", 32, 32, [](ArtCanvas& a) { a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 12); }, kGlowEye); }},
      {"bullet", 64, 64, [](ArtCanvas& a) {
         a.Glow(a.center(), 32, Grey(1, 0.5f), 2);
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 16); }, kWhite);
       }},
      {"firefly", 64, 64, [](ArtCanvas& a) {
         a.Glow(a.center(), 32, {0.85f, 1, 0.55f, 0.9f}, 2.5f);
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 4); }, Color{1, 1, 0.9f, 1});
       }},
      {"energy", 64, 64, [](ArtCanvas& a) {
         a.Glow(a.center(), 32, palette::kEnergy, 1.8f);
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 9); }, Color{0.85f, 1, 1, 1});
       }},
      {"sparkle", 64, 64, [](ArtCanvas& a) {
         const Vec2 c = a.center();
         a.Glow(c, 24, Grey(1, 0.6f), 2);
         a.Fill([&](Vec2 p) {
           return C::Polygon(p, {c + Vec2{0, 30}, c + Vec2{5, 5}, c + Vec2{30, 0}, c + Vec2{5, -5},
                                 c + Vec2{0, -30}, c + Vec2{-5, -5}, c + Vec2{-30, 0}, c + Vec2{-5, 5}});
         }, kWhite);
       }},
      {"ground", 128, 128, [](ArtCanvas& a) {
         a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {64, 64}); },
                [](Vec2 p) { return p.y > 116 ? kWhite : Grey(Lerp(0.55f, 0.7f, p.y / 116)); });
       }},
      {"flag", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Box(p, {30, 64}, {4, 60}, 3); }, Grey(0.8f));
         a.Fill([](Vec2 p) {
           const float wave = 6 * std::sin((p.x - 34) / 90 * 2 * kPi);
           return std::max({C::Box(p, {76, 96 + wave}, {42, 24}), 34 - p.x});
         }, kWhite);
       }},
      {"heart", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           return std::min({C::Circle(p, {44, 78}, 28), C::Circle(p, {84, 78}, 28),
                            C::Polygon(p, {{18, 68}, {110, 68}, {64, 16}})});
         }, kWhite);
       }},
      {"arrow", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           return C::Polygon(p, {{14, 52}, {68, 52}, {68, 26}, {116, 64}, {68, 102}, {68, 76}, {14, 76}});
         }, kWhite);
       }},
      {"lock", 128, 128, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) {
           const float shackle = std::max(std::abs(C::Circle(p, {64, 78}, 24)) - 7, 78 - p.y);
           const float legs = std::min(C::Box(p, {40, 68}, {7, 12}), C::Box(p, {88, 68}, {7, 12}));
           const float body = std::max(C::Box(p, {64, 44}, {40, 32}, 8), -C::Circle(p, {64, 48}, 8));
           return std::min({shackle, legs, body});
         }, kWhite);
       }},
      // Weather: a rain streak, bright at its head (the sprite's top) and fading along its tail, and a snowflake.
      {"raindrop", 16, 64, [](ArtCanvas& a) {
         a.Fill([](Vec2 p) { return C::Segment(p, {8, 5}, {8, 59}, 2.5f); },
                [](Vec2 p) { return Grey(1, Lerp(0.15f, 1.0f, Clamp((p.y - 5) / 54, 0, 1))); });
       }},
      {"snowflake", 32, 32, [](ArtCanvas& a) {
         a.Glow(a.center(), 16, Grey(1, 0.55f), 2);
         a.Fill([&](Vec2 p) { return C::Circle(p, a.center(), 6); }, kWhite);
       }},
      {"square", 32, 32, [](ArtCanvas& a) { a.Fill([&](Vec2 p) { return C::Box(p, a.center(), {16, 16}); }, kWhite); }},
  };
}

struct Placed {
  std::string name;
  int x, y, w, h;
};

// Where the cells lie: packed tightly (on a skyline) into the atlas's width, with
// a transparent gap around each so that filtering never bleeds, and the glyphs' band below them.
// Places depend on the cells' sizes only, never on their texels.
struct AtlasLayout {
  std::vector<Placed> places;
  std::vector<std::size_t> cellOf;  // the cell of each place
  int height = 0;                   // texels: as tall as the cells
};

// The cells packed in the given order: each takes its gap on its right and below (the last
// ones may leave theirs outside the texture).
AtlasLayout LayOut(const std::vector<Cell>& cells, const std::vector<std::size_t>& order) {
  constexpr int kWidth = ProceduralArt::kAtlasWidth, kGap = ProceduralArt::kGap;
  constexpr int kMaxCellRows = 4096;
  RectPacker packer(kWidth + kGap, kMaxCellRows + kGap);
  AtlasLayout layout;
  int cellRows = 0;
  for (std::size_t i : order) {
    const Cell& cell = cells[i];
    int x = 0, y = 0;
    if (!packer.Pack(cell.width + kGap, cell.height + kGap, x, y)) continue;  // the list is sized to fit
    layout.places.push_back({cell.name, x, y, cell.width, cell.height});
    layout.cellOf.push_back(i);
    cellRows = std::max(cellRows, y + cell.height);
  }
  layout.height = cellRows;
  return layout;
}

// The shortest of a few packings (tallest, widest or largest first, on a skyline).
AtlasLayout LayOut(const std::vector<Cell>& cells) {
  using Key = std::function<std::pair<int, int>(const Cell&)>;
  const Key keys[] = {
      [](const Cell& c) { return std::pair{c.height, c.width}; },
      [](const Cell& c) { return std::pair{c.width, c.height}; },
      [](const Cell& c) { return std::pair{c.width * c.height, c.height}; },
      [](const Cell& c) { return std::pair{std::max(c.width, c.height), c.height}; },
  };
  AtlasLayout best;
  for (const Key& key : keys) {
    std::vector<std::size_t> order(cells.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(cells[a]) > key(cells[b]); });
    AtlasLayout layout = LayOut(cells, order);
    if (best.places.empty() || layout.places.size() > best.places.size() ||
        (layout.places.size() == best.places.size() && layout.height < best.height)) {
      best = std::move(layout);
    }
  }
  return best;
}

// Every cell painted into the atlas's texels (premultiplied alpha) at its place. A few workers
// paint the cells straight into their places (regions that never overlap): only one float
// canvas per worker is alive at a time.
std::vector<std::uint8_t> PaintAtlas(const std::vector<Cell>& cells, const AtlasLayout& layout) {
  constexpr int kWidth = ProceduralArt::kAtlasWidth;
  const std::vector<Placed>& at = layout.places;
  std::vector<std::uint8_t> atlas(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(layout.height) * 4, 0);
  std::atomic<std::size_t> next{0};
  auto paint = [&] {
    for (std::size_t i = next++; i < at.size(); i = next++) {
      const Placed& p = at[i];
      const Cell& cell = cells[layout.cellOf[i]];
      ArtCanvas canvas(cell.width, cell.height);
      cell.paint(canvas);
      std::vector<std::uint8_t> pixels = canvas.ToRgba8();
      PremultiplyAlpha(pixels.data(), pixels.data(), pixels.size());  // here, not on the uploading thread
      for (int row = 0; row < cell.height; ++row) {
        std::copy_n(&pixels[static_cast<std::size_t>(row) * cell.width * 4], cell.width * 4,
                    &atlas[(static_cast<std::size_t>(p.y + row) * kWidth + p.x) * 4]);
      }
    }
  };
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kPainters);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < workers; ++i) {
    threads.emplace_back([&paint] {
      // The window and its GL context open meanwhile on the main thread: it goes first (a
      // Linux thread has a niceness of its own; the sound workers sit lower still).
#ifdef __linux__
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
#endif
      paint();
    });
  }
  paint();
  for (std::thread& t : threads) t.join();
  return atlas;
}

}  // namespace

std::string ProceduralArt::CacheKey() {
  const std::string painter = BuildId::Of(&kPainterMark);
  if (painter.empty()) return {};  // no way to tell one build's texels from another's
  return "painter " + painter + " maths " + BuildId::OfLibrary("libm.so");
}

void ProceduralArt::Generate(TextureStore& store, const std::filesystem::path& cache) {
  const std::vector<Cell> cells = Cells();
  const AtlasLayout layout = LayOut(cells);
  const AtlasCache::Shape shape{kAtlasWidth, layout.height, layout.height};
  const std::string key = cache.empty() ? std::string() : CacheKey();
  constexpr TextureOptions kOptions{false, true, true, true};
  TextureId id = 0;
  if (std::shared_ptr<AtlasCache> kept = key.empty() ? nullptr : AtlasCache::Open(cache, key, shape)) {
    // Painted by this very build at an earlier start: the backend reads it as it uploads.
    id = store.CreateStreamed("sprites", kAtlasWidth, layout.height, kOptions,
                              [kept](int first, int count, std::uint8_t* out) {
                                return kept->ReadRows(first, count, out);
                              });
    StartupTrace::Mark("sprite atlas found in the cache");
  } else {
    std::vector<std::uint8_t> atlas = PaintAtlas(cells, layout);
    if (!key.empty()) {
      // A cache that cannot be written (a read-only home) only costs the painting at each start.
      const bool kept = AtlasCache::Write(cache, key, shape, atlas.data());
      StartupTrace::Mark(kept ? "sprite atlas kept in the cache" : "sprite atlas not kept: the cache is not writable");
    }
    // The GPU keeps the atlas; a backend takes these texels when it uploads them.
    id = store.Create("sprites", kAtlasWidth, layout.height, std::move(atlas), kOptions);
  }
  // A later backend (a new context), or one that finds the cache gone bad, has them painted again.
  store.SetRepaint(id, [layout] { return PaintAtlas(Cells(), layout); });
  // The glyphs' first page, transparent until the glyph atlas patches cells into it.
  const TextureId glyphs = store.CreateInk("glyphs", kAtlasWidth, kGlyphHeight);
  store.glyphs().AddRegion(glyphs, 0, 0, kAtlasWidth, kGlyphHeight);
  const float du = 1.0f / kAtlasWidth, dv = 1.0f / static_cast<float>(layout.height);
  for (const Placed& p : layout.places) {
    // Half a texel in from the cell border: bilinear samples stay inside the cell.
    Sprite s{id,
             {(p.x + 0.5f) * du, (p.y + 0.5f) * dv},
             {(p.x + p.w - 0.5f) * du, (p.y + p.h - 0.5f) * dv},
             {static_cast<float>(p.w), static_cast<float>(p.h)}};
    store.DefineSprite(p.name, s);
  }
  if (const Sprite* blade = store.FindSprite("blade")) store.DefineSprite("gear", *blade);
}

}  // namespace tether
