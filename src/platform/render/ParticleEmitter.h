#pragma once
// Weather and other drifting specks: small sprites of the atlas born at a steady rate in an area
// that travels with the main camera, each moving in a straight line (with an optional sideways
// sway) and fading in and out over its life. The area wraps round like a torus about the view's
// centre, so a running camera never outruns its rain or snow. Every particle is one quad of the
// sprite atlas, so an emitter joins the world's batch; its buffer is sized once when it starts and
// it draws from its own seeded random source, so a headless run is the same every time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/render/Renderer.h"

namespace tether {

class ParticleEmitter : public Renderer {
 public:
  /// The most particles any emitter keeps (its buffer is `maxParticles` of them, sized at start).
  static constexpr int kParticleLimit = 10000;

  std::string sprite = "soft_circle";  ///< sprite name (see ProceduralArt.h)
  Color color;                         ///< tint, multiplied with the sprite's texels
  bool additive = false;               ///< adds light instead of covering
  float rate = 100;                    ///< particles born per second of game time
  int maxParticles = 500;              ///< the buffer's size: past it no more are born
  float lifetime = 2;                  ///< seconds of game time a particle lives
  float lifetimeSpread = 0.25f;        ///< each life is lifetime × (1 ± this), at random
  float speed = 5;                     ///< world units per second
  float speedSpread = 0.2f;            ///< each speed is speed × (1 ± this), at random
  float direction = -90;               ///< degrees counter-clockwise from +x (−90: straight down)
  float spread = 5;                    ///< degrees either side of `direction`, at random
  Vec2 size{0.1f, 0.1f};               ///< world units of one particle
  float sizeSpread = 0;                ///< each size is size × (1 ± this), at random
  bool alignToVelocity = false;        ///< the sprite's up points along the motion (streaks)
  float sway = 0;                      ///< world units per second of sideways drift, at its strongest
  float swayFrequency = 0.5f;          ///< sways per second
  float fade = 0.2f;                   ///< share of the life spent fading in, and again fading out
  Vec2 area{30, 16};                   ///< width and height around the camera's centre, world units
  Vec2 offset{0, 0};                   ///< the area's centre from the camera's centre, world units
  int seed = 1;                        ///< seed of this emitter's own random source
  bool prewarm = true;                 ///< starts with the area already full, as if it had run before
  bool emitting = true;                ///< false: none are born, the living ones age out

  void Start() override;
  void Update() override;
  bool Bounds(Vec2& min, Vec2& max) const override;
  void Draw(RenderContext& context) override;

  /// Runs the particles `seconds` of game time on (what Update does with the frame's time).
  void Advance(float seconds);
  int particleCount() const { return static_cast<int>(count_); }
  /// Where particle `i` is drawn this frame: its position wrapped into the area (world units).
  Vec2 DrawnPosition(int i) const;
  /// The area's centre and size now: around the main camera (or this object without one), at
  /// least as large as the view plus a particle, so that no wrap happens in sight.
  Vec2 AreaCenter() const;
  Vec2 AreaSize() const;

  /// `value` wrapped into [0, period) (period > 0).
  static float Wrap(float value, float period);
  /// out[i] = lo + Wrap(in[i] - lo, period) for the first `n`, to the bit (several at a time where
  /// the processor can).
  static void WrapInto(const float* in, float* out, std::size_t n, float lo, float period);

 private:
  // The particles by column (one array of floats per field, `limit_` long, the first count_ in
  // use), so that a frame's update and its drawing stream through the fields they need.
  // kX, kY: unwrapped world units; kVx, kVy: world units per second; kAge, kLife: seconds; kScale:
  // of `size`; kPhase: radians of the sway; kCos, kSin: the quad's rotation; kDrawnX, kDrawnY and
  // kAlpha: Draw's scratch (where each is drawn this frame, and how opaque).
  enum Column : std::size_t {
    kX,
    kY,
    kVx,
    kVy,
    kAge,
    kLife,
    kScale,
    kPhase,
    kCos,
    kSin,
    kDrawnX,
    kDrawnY,
    kAlpha,
    kColumns
  };
  float* Col(Column c) { return columns_.data() + c * limit_; }
  const float* Col(Column c) const { return columns_.data() + c * limit_; }
  void Spawn(float age, Vec2 areaCenter, Vec2 areaSize);
  float LargestExtent() const;

  std::vector<float> columns_;  // kColumns × limit_, sized when the emitter starts
  std::size_t count_ = 0;
  std::size_t limit_ = 0;  // maxParticles as it was when the emitter started
  Random random_;
  float owed_ = 0;  // particles due but not yet born (the fraction carried to the next frame)
  mutable std::string resolvedName_;
  mutable const Sprite* resolved_ = nullptr;
  mutable const TextureStore* resolvedStore_ = nullptr;
};

}  // namespace tether
