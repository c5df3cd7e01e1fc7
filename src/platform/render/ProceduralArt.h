#pragma once
// The game's look, drawn in code at start: named sprite shapes packed tightly into one atlas
// texture ("sprites"), so that a level frame is a handful of draw calls. Beside it, the first
// page of the interface's glyphs ("glyphs"): 8-bit ink, which a batch samples beside the
// atlas, so text draws in the same call as the images around it.
//
// Style: clean silhouettes on a warm dusk sky. Shapes are white (tint them with the renderer's
// colour) with soft inner shading, except the few that carry their own colours (sky, sun, coin,
// firefly, energy). Edges are anti-aliased from signed distances.
//
// Sprites: square, circle, soft_circle, triangle, spike, spikes, spikes_edge, rounded_rect, ring, star, coin,
// coin_big, hinge, hinge_crack1, hinge_crack2, blade (alias gear), hammer, cannon, bullet,
// character (dark), character_light (takes its tint), character_head, character_body, character_arm,
// character_leg, eye, cloud, raindrop, snowflake,
// mountain, hill, trees, gradient_sky, sky_fade, sun, firefly, energy, ground, platform, flag, heart,
// arrow, lock, sparkle, vignette.
#include <filesystem>
#include <string>

#include "platform/core/Math.h"

namespace tether {

class TextureStore;

/// Colours that go with the procedural shapes; scenes and widgets use the same ones.
namespace palette {
inline constexpr Color kSkyTop{0.16f, 0.10f, 0.30f, 1};
inline constexpr Color kSkyMiddle{0.62f, 0.24f, 0.45f, 1};
inline constexpr Color kSkyBottom{0.98f, 0.62f, 0.32f, 1};
inline constexpr Color kFarHills{0.42f, 0.20f, 0.40f, 1};
inline constexpr Color kNearHills{0.26f, 0.12f, 0.30f, 1};
inline constexpr Color kSilhouette{0.10f, 0.05f, 0.16f, 1};   ///< ground, hazards, character
inline constexpr Color kGround{0.14f, 0.07f, 0.20f, 1};
inline constexpr Color kGold{1.00f, 0.80f, 0.25f, 1};         ///< coins
inline constexpr Color kEnergy{0.30f, 0.90f, 1.00f, 1};       ///< energy, dash, hook
inline constexpr Color kDanger{1.00f, 0.32f, 0.38f, 1};
inline constexpr Color kHinge{0.93f, 0.86f, 1.00f, 1};
inline constexpr Color kCloud{1.00f, 0.78f, 0.70f, 0.55f};
inline constexpr Color kText{1.00f, 0.96f, 0.90f, 1};
}  // namespace palette

class ProceduralArt {
 public:
  /// Draws every sprite into a new atlas texture "sprites" of `store` and names the cells. With
  /// a `cache` file, texels that this very build painted at an earlier start are read from it
  /// while a backend uploads them; when it has none (or another build's), they are painted
  /// and kept there for the next start.
  static void Generate(TextureStore& store, const std::filesystem::path& cache = {});
  /// What made a cache that Generate trusts: the build-ids of the painter and of the maths
  /// library it calls; empty when the painter has none (then nothing is cached).
  static std::string CacheKey();
  /// Atlas width in texels (the glyphs' page is as wide); its height is what the packed cells need.
  static constexpr int kAtlasWidth = 2048;
  /// Rows of the glyphs' page (1.25 MiB). The menu, shops, panels and levels 1 to 15 filled 393
  /// of them in a 1080-pixel-high window, 191 in a 720-pixel one (up to level 24); glyphs that
  /// find no room go to pages of their own.
  static constexpr int kGlyphHeight = 640;
  /// Transparent texels between cells.
  static constexpr int kGap = 4;
};

}  // namespace tether
