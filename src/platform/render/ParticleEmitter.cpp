/*
 * Keeps particles in a fixed buffer of float columns, moves them by game time and turns those in
 * sight into quads. Start comes first: it seeds the random source and sizes the columns, and until
 * then the limit is 0 and no particle can be born. Each Update ages, removes, moves and sways the
 * living, then spawns what is owed. Positions are stored unwrapped; only Draw and DrawnPosition
 * fold them into the area, so the area can follow the camera without touching a particle.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/TypeRegistry.h"

namespace tether {

namespace {
constexpr float kTwoPi = 6.28318530718f;
constexpr NumberRange kCount{0, ParticleEmitter::kParticleLimit, "particles"};
constexpr NumberRange kRate{0, 1e5f, "per second"};
constexpr NumberRange kSeconds{0, 1e4f, "seconds"};
constexpr NumberRange kShare{0, 1, ""};
constexpr NumberRange kSpeed{-1e4f, 1e4f, "metres/s"};

// std::floor without a library call (the default x86-64 target has no rounding instruction), for
// every particle's two coordinates each frame. Exact: a float of magnitude 2^23 or more is whole.
// Selects instead of branches where the compiler can: which way a coordinate rounds is as good as
// random from particle to particle.
float Floor(float v) {
  // The test is negated because comparisons with NaN are false, which makes NaN count as whole.
  const bool whole = !(std::abs(v) < 8388608.0f);                                   // whole already, infinite or NaN
  // Whole values are replaced by 0 first, since converting a float outside the int32 range is
  // undefined.
  const float t = static_cast<float>(static_cast<std::int32_t>(whole ? 0.0f : v));  // towards zero
  // Truncation rounds negatives up: -2.5 gives t = -2, which is above v, so the result is -3.
  const float down = t > v ? t - 1 : t;
  return (whole | (t == v)) ? v : down;  // v itself when whole (keeps -0)
}
}  // namespace

// Flooring, unlike truncation, also brings negatives into range: -1.5 with period 10 has
// floor(-0.15) = -1 and gives 8.5.
float ParticleEmitter::Wrap(float value, float period) { return value - period * Floor(value / period); }

// Ten values take two rounds of four and leave two for the scalar loop. Both paths must keep the
// same arithmetic, or a particle's place would depend on its index.
void ParticleEmitter::WrapInto(const float* in, float* out, std::size_t n, float lo, float period) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Four at a time, the same operations as Floor's in the same order (so the same bits): the
  // selects are masks, a conversion of a whole or NaN lane is fed 0.
  const __m128 vlo = _mm_set1_ps(lo), vperiod = _mm_set1_ps(period);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)), big = _mm_set1_ps(8388608.0f);
  const __m128 one = _mm_set1_ps(1.0f);
  for (; i + 4 <= n; i += 4) {
    // Unaligned loads and stores are needed because a column begins at a multiple of limit_, which
    // need not be a multiple of four.
    const __m128 value = _mm_sub_ps(_mm_loadu_ps(in + i), vlo);
    const __m128 q = _mm_div_ps(value, vperiod);
    const __m128 whole = _mm_cmpnlt_ps(_mm_and_ps(q, magnitude), big);  // also NaN
    const __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(_mm_andnot_ps(whole, q)));
    // The comparison mask ANDed with 1.0 is 1 where truncation went up and 0 elsewhere, so this
    // subtracts without a branch.
    const __m128 down = _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, q), one));
    const __m128 keep = _mm_or_ps(whole, _mm_cmpeq_ps(t, q));
    const __m128 floor = _mm_or_ps(_mm_and_ps(keep, q), _mm_andnot_ps(keep, down));
    _mm_storeu_ps(out + i, _mm_add_ps(vlo, _mm_sub_ps(value, _mm_mul_ps(vperiod, floor))));
  }
#endif
  for (; i < n; ++i) out[i] = lo + Wrap(in[i] - lo, period);
}

// The longer side at the largest random scale: size 0.1 by 0.5 with sizeSpread 0.2 gives 0.6. That
// is more than half the quad's diagonal, so it covers the quad at every rotation.
float ParticleEmitter::LargestExtent() const { return std::max(std::abs(size.x), std::abs(size.y)) * (1 + sizeSpread); }

Vec2 ParticleEmitter::AreaCenter() const {
  const Camera* camera = gameObject() ? Camera::MainOf(world()) : nullptr;
  return (camera ? camera->center() : transform().position().xy()) + offset;
}

// The floor of 0.01 keeps the wrap period above zero, as Wrap divides by it. With a view of 32 by
// 18 and a largest extent of 0.1, an area of 30 by 16 grows to 32.2 by 18.2.
Vec2 ParticleEmitter::AreaSize() const {
  Vec2 s{std::max(area.x, 0.01f), std::max(area.y, 0.01f)};
  if (const Camera* camera = gameObject() ? Camera::MainOf(world()) : nullptr) {
    const Vec2 view = camera->halfSize() * 2.0f;
    const float pad = 2 * LargestExtent();
    s = {std::max(s.x, view.x + pad), std::max(s.y, view.y + pad)};
  }
  return s;
}

void ParticleEmitter::Start() {
  // Going through uint32 keeps a negative seed from being sign-extended: -1 becomes 4294967295.
  random_.Seed(static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)));
  // The limit is fixed before the columns are sized, since Col uses it as the stride between them.
  limit_ = static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleLimit));
  columns_.assign(kColumns * limit_, 0.0f);
  count_ = 0;
  owed_ = 0;
  if (!prewarm || !emitting || lifetime <= 0) return;
  // As many as a long run keeps alive, at ages spread over a life.
  const auto steady = static_cast<std::size_t>(std::clamp(rate * lifetime, 0.0f, static_cast<float>(limit_)));
  const Vec2 c = AreaCenter(), s = AreaSize();
  // At rate 100 and lifetime 2 this makes 200 particles, with ages anywhere from 0 to 2 seconds.
  for (std::size_t i = 0; i < steady; ++i) Spawn(random_.Value() * lifetime, c, s);
}

// The order of the random draws is part of the result: adding, removing or swapping one changes
// the particles that follow for the same seed. A call on a full buffer returns before drawing any.
void ParticleEmitter::Spawn(float age, Vec2 c, Vec2 s) {
  if (count_ >= limit_) return;  // the buffer never grows during play
  const std::size_t i = count_++;
  const float x = c.x + (random_.Value() - 0.5f) * s.x;
  const float y = c.y + (random_.Value() - 0.5f) * s.y;
  const float heading = (direction + random_.Range(-spread, spread)) * kDegToRad;
  const float v = speed * (1 + random_.Range(-speedSpread, speedSpread));
  const Vec2 velocity{std::cos(heading) * v, std::sin(heading) * v};
  // A lifetimeSpread of 1 can bring the factor down to 0; the minimum keeps Draw's age / life from
  // dividing by zero.
  const float life = std::max(lifetime * (1 + random_.Range(-lifetimeSpread, lifetimeSpread)), 1e-3f);
  // A prewarmed age is taken from the unvaried lifetime, so it can exceed this particle's own
  // life. Such a particle is held at the end of its life, where it is fully faded, and goes at the
  // next Advance.
  const float bornAge = std::min(age, life);
  Col(kScale)[i] = 1 + random_.Range(-sizeSpread, sizeSpread);
  Col(kPhase)[i] = random_.Value() * kTwoPi;
  // The sprite's up (+y) turned onto the motion: a rotation by the heading less 90 degrees.
  const float turn = alignToVelocity && v != 0 ? std::atan2(velocity.y, velocity.x) - kTwoPi / 4 : 0;
  // The rotation is stored once because the velocity never changes after birth; sway shifts a
  // particle but doesn't turn it. Unaligned sprites get cosine 1 and sine 0.
  Col(kCos)[i] = std::cos(turn);
  Col(kSin)[i] = std::sin(turn);
  // Particles born part-way through their life (prewarm) have already moved that far.
  const Vec2 moved = Vec2{x, y} + velocity * bornAge;
  Col(kX)[i] = moved.x;
  Col(kY)[i] = moved.y;
  Col(kVx)[i] = velocity.x;
  Col(kVy)[i] = velocity.y;
  Col(kAge)[i] = bornAge;
  Col(kLife)[i] = life;
}

void ParticleEmitter::Update() { Advance(world().clock().deltaTime()); }

void ParticleEmitter::Advance(float seconds) {
  if (seconds <= 0) return;  // paused: everything stands still
  // These pointers stay valid throughout, as Spawn only fills slots and never resizes the columns.
  float *x = Col(kX), *y = Col(kY), *vx = Col(kVx), *vy = Col(kVy), *age = Col(kAge), *life = Col(kLife);
  for (std::size_t i = 0; i < count_;) {
    age[i] += seconds;
    if (age[i] >= life[i]) {
      // Order does not matter; the last one moves into the gap and keeps the columns dense.
      --count_;
      // Columns from kDrawnX on are Draw's scratch, rewritten before they are read, so they
      // needn't move. A new lasting column must therefore stand before kDrawnX in the enum.
      for (std::size_t c = 0; c < kDrawnX; ++c) {
        float* column = Col(static_cast<Column>(c));
        column[i] = column[count_];
      }
      // The index stays put, because the particle just moved into this slot has not been aged yet.
      continue;
    }
    x[i] += vx[i] * seconds;
    y[i] += vy[i] * seconds;
    ++i;
  }
  // Sway is a sideways speed, not an offset: with sway 2, swayFrequency 0.5, phase 0 and age 0.5
  // the sine is 1 and x moves at 2 units per second. The random phase keeps particles from swaying
  // in unison.
  if (sway != 0) {
    const float* phase = Col(kPhase);
    for (std::size_t i = 0; i < count_; ++i)
      x[i] += sway * std::sin(kTwoPi * swayFrequency * age[i] + phase[i]) * seconds;
  }
  if (!emitting || lifetime <= 0) {
    // Clearing the fraction means that time spent switched off is never made up later.
    owed_ = 0;
    return;
  }
  // At rate 100 and steps of 1/60 second, 1.67 are owed: one is born and 0.67 carried, so the next
  // step owes 2.33 and bears two. Births come after the movement, so newcomers first move in the
  // next step.
  owed_ += rate * seconds;
  if (owed_ < 1) return;
  const Vec2 c = AreaCenter(), s = AreaSize();
  for (; owed_ >= 1; owed_ -= 1) Spawn(0, c, s);  // past the buffer's end the excess is dropped
}

// Gives the place Draw would compute for the same area. The index must be below particleCount();
// it isn't checked.
Vec2 ParticleEmitter::DrawnPosition(int i) const {
  const Vec2 s = AreaSize();
  const Vec2 lo = AreaCenter() - s * 0.5f;
  const Vec2 p{Col(kX)[i], Col(kY)[i]};
  return {lo.x + Wrap(p.x - lo.x, s.x), lo.y + Wrap(p.y - lo.y, s.y)};
}

// Reports the whole area instead of visiting the particles, and false when there are none or the
// tint is fully transparent.
bool ParticleEmitter::Bounds(Vec2& min, Vec2& max) const {
  if (count_ == 0 || color.a <= 0) return false;
  const Vec2 half = AreaSize() * 0.5f, c = AreaCenter();
  min = c - half;
  max = c + half;
  return true;
}

void ParticleEmitter::Draw(RenderContext& ctx) {
  // The name is looked up again only when it or the store changes, so an unknown sprite is warned
  // about once and not every frame; ctx.white stands in for it.
  if (resolvedStore_ != &ctx.textures || resolvedName_ != sprite) {
    resolvedStore_ = &ctx.textures;
    resolvedName_ = sprite;
    resolved_ = ctx.textures.FindSprite(sprite);
    if (!resolved_ && !sprite.empty()) Log::Warning("no sprite named \"" + sprite + "\"");
  }
  const Sprite* s = resolved_ ? resolved_ : ctx.white;
  if (!s || count_ == 0) return;
  const Vec2 areaSize = AreaSize();
  const Vec2 lo = AreaCenter() - areaSize * 0.5f;
  const float reach = LargestExtent();
  // Widened by the largest extent, so a particle whose centre is just outside the view still shows
  // its edge.
  const Vec2 seenMin = ctx.viewMin - Vec2{reach, reach}, seenMax = ctx.viewMax + Vec2{reach, reach};
  // Same corner order as `corners` below, starting at the unrotated quad's lower left. That corner
  // takes uvMax.y, since v runs against world y.
  const Vec2 uvs[4] = {
      {s->uvMin.x, s->uvMax.y}, {s->uvMax.x, s->uvMax.y}, {s->uvMax.x, s->uvMin.y}, {s->uvMin.x, s->uvMin.y}};
  const MaterialId material = additive ? kAdditive : kAlphaBlend;
  // Keeps a fade of 0 from dividing by zero below; particles then appear and vanish almost at
  // once.
  const float fadeShare = std::max(fade, 1e-4f);
  // Only the opacity differs from particle to particle.
  const std::uint32_t rgb = DrawList::PackColor({color.r, color.g, color.b, 0});
  const float opacity = color.a;
  // Where each is drawn and how opaque, in passes without branches over the columns.
  const float *x = Col(kX), *y = Col(kY), *age = Col(kAge), *life = Col(kLife);
  float *drawnX = Col(kDrawnX), *drawnY = Col(kDrawnY), *alpha = Col(kAlpha);
  const std::size_t n = count_;
  WrapInto(x, drawnX, n, lo.x, areaSize.x);
  WrapInto(y, drawnY, n, lo.y, areaSize.y);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = age[i] / life[i];
    // With fade 0.2, t = 0.1 and t = 0.9 both give 0.5, and t = 0.5 gives 2.5, held at 1. Above a
    // fade of 0.5 full opacity is never reached: fade 1 peaks at 0.5.
    alpha[i] = std::min(std::max(std::min(t, 1 - t) / fadeShare, 0.0f), 1.0f);  // Clamp, without branches
  }
  // Then the quads of the ones in sight, straight into the list's vertices in the particles' order.
  const float *scale = Col(kScale), *cosine = Col(kCos), *sine = Col(kSin);
  // Asks for count_ quads, the most that can be written, and the callback returns how many to
  // keep.
  ctx.list.AddQuads(DrawSpace::World, sortingLayer, sortingOrder, s->texture, count_, material, [&](DrawVertex* out) {
    std::size_t quads = 0;
    for (std::size_t i = 0; i < count_; ++i) {
      const Vec2 at{drawnX[i], drawnY[i]};
      // Every particle's quad is written; only the seen ones move the end on.
      const bool seen =
          (at.x >= seenMin.x) & (at.x <= seenMax.x) & (at.y >= seenMin.y) & (at.y <= seenMax.y) & !(alpha[i] <= 0);
      const Vec2 h{size.x * scale[i] * 0.5f, size.y * scale[i] * 0.5f};
      // Half the quad's width and half its height as vectors, both turned by the stored rotation
      // and so at right angles.
      const Vec2 ax{h.x * cosine[i], h.x * sine[i]}, ay{-h.y * sine[i], h.y * cosine[i]};
      // rgb was packed with alpha 0, so the particle's own opacity can simply be ORed into the top
      // byte.
      const std::uint32_t rgba = rgb | DrawList::PackChannel(opacity * alpha[i]) << 24;
      const Vec2 corners[4] = {at - ax - ay, at + ax - ay, at + ax + ay, at - ax + ay};
      DrawVertex* quad = out + 4 * quads;
      for (int k = 0; k < 4; ++k) quad[k] = {corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, rgba};
      // Adds 1 or 0; after an unseen particle the next one overwrites the same four vertices.
      quads += seen;
    }
    return quads;
  });
}

// maxParticles, seed and prewarm are read only in Start, so later changes wait for the next start.
// The lifetime, speed and direction spreads apply to particles born afterwards, while color, size
// and fade act on the living at the next Draw.
TETHER_REGISTER(
    ParticleEmitter, "ParticleEmitter",
    .About("Rain, snow and other specks around the main camera: sprites of the atlas born at `rate` anywhere "
           "in `area` (which wraps round, so the specks keep up with the camera), each flying straight at "
           "`speed` along `direction` ± `spread`, fading in and out. Draws in the world's batch; its own "
           "`seed` keeps headless runs the same.")
        .Field("sprite", &ParticleEmitter::sprite)
        .Doc("sprite name of one particle")
        .Field("color", &ParticleEmitter::color)
        .Doc("tint and opacity")
        .Field("additive", &ParticleEmitter::additive)
        .Doc("adds light instead of covering")
        .Field("rate", &ParticleEmitter::rate, kRate)
        .Doc("particles born per second of game time")
        .Field("maxParticles", &ParticleEmitter::maxParticles, kCount)
        .Doc("the most alive at once (the buffer, sized when the emitter starts)")
        .Field("lifetime", &ParticleEmitter::lifetime, kSeconds)
        .Doc("seconds of game time a particle lives")
        .Field("lifetimeSpread", &ParticleEmitter::lifetimeSpread, kShare)
        .Doc("each life is lifetime times 1 plus or minus this, at random")
        .Field("speed", &ParticleEmitter::speed, kSpeed)
        .Doc("world units per second")
        .Field("speedSpread", &ParticleEmitter::speedSpread, kShare)
        .Doc("each speed is speed times 1 plus or minus this, at random")
        .Field("direction", &ParticleEmitter::direction, numbers::kAngle)
        .Doc("degrees counter-clockwise from +x; -90 falls straight down")
        .Field("spread", &ParticleEmitter::spread, numbers::kAngle)
        .Doc("degrees either side of direction, at random")
        .Field("size", &ParticleEmitter::size, numbers::kLength)
        .Doc("[w, h] world units of one particle")
        .Field("sizeSpread", &ParticleEmitter::sizeSpread, kShare)
        .Doc("each size is size times 1 plus or minus this, at random")
        .Field("alignToVelocity", &ParticleEmitter::alignToVelocity)
        .Doc("the sprite's up points along its motion (rain streaks)")
        .Field("sway", &ParticleEmitter::sway, kSpeed)
        .Doc("world units per second of sideways drift at its strongest (snow)")
        .Field("swayFrequency", &ParticleEmitter::swayFrequency, numbers::kFrequency)
        .Doc("sways per second")
        .Field("fade", &ParticleEmitter::fade, kShare)
        .Doc("share of the life spent fading in, and the same fading out")
        .Field("area", &ParticleEmitter::area, numbers::kLength)
        .Doc("[w, h] world units around the main camera's centre; grown to cover the view")
        .Field("offset", &ParticleEmitter::offset, numbers::kPosition)
        .Doc("[x, y] world units from the camera's centre to the area's")
        .Field("seed", &ParticleEmitter::seed)
        .Doc("seed of the emitter's own random source")
        .Field("prewarm", &ParticleEmitter::prewarm)
        .Doc("starts with the area already full")
        .Field("emitting", &ParticleEmitter::emitting)
        .Doc("false: none are born; the living ones age out")
        .Field<SortingLayer>("sortingLayer", &ParticleEmitter::sortingLayer)
        .Field<int>("sortingOrder", &ParticleEmitter::sortingOrder)
        .StateFn("particleCount", [](const ParticleEmitter& e) { return e.particleCount(); }));

}  // namespace tether
