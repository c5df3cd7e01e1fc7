/*
 * Keeps keyframes sorted by time and interpolates between them with cubic Hermite segments. The
 * constructor sorts its keys and AddKey inserts at the right place, because Evaluate finds its
 * segment by binary search. The codec reads keys from JSON through the same AddKey calls and
 * writes them back with their tangents.
 */
#include "platform/anim/AnimationCurve.h"

#include "platform/scene/FieldCodec.h"

#include <algorithm>

namespace tether {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // Stable, so keys at the same time keep their given order, which makes a step in the curve;
  // AddKey likewise puts a new key after its equals.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // From (0, 1) to (2, 5) the slope is 2. With it on both ends the cubic in Evaluate reduces to a
  // straight line.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void AnimationCurve::AddKey(const Keyframe& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  keys_.insert(at, key);
}

int AnimationCurve::AddKey(float time, float value) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const auto i = static_cast<std::size_t>(at - keys_.begin());
  keys_.insert(at, Keyframe{time, value, 0, 0});
  Smooth(i);
  if (i > 0) Smooth(i - 1);
  if (i + 1 < keys_.size()) Smooth(i + 1);
  return static_cast<int>(i);
}

void AnimationCurve::Smooth(std::size_t i) {
  // The slope through the neighbours (one-sided at the ends): two keys give a straight line.
  const Keyframe& a = keys_[i > 0 ? i - 1 : i];
  const Keyframe& b = keys_[i + 1 < keys_.size() ? i + 1 : i];
  // For the middle one of (0, 0), (1, 5), (2, 4) this is (4 - 0) / (2 - 0) = 2. A lone key gets 0.
  const float slope = b.time != a.time ? (b.value - a.value) / (b.time - a.time) : 0;
  keys_[i].inTangent = keys_[i].outTangent = slope;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // These two returns leave only times strictly inside the range, so the search below finds a key
  // that also has one before it.
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  const float s = (time - k0.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // Weights of the two values and two slopes; at s = 0.5 they are 0.5, 0.125, 0.5 and -0.125.
  // Slopes are per unit of time while s runs from 0 to 1, hence the factor dt below.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void FieldCodec<AnimationCurve>::Read(AnimationCurve& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_array()) ctx.Fail("expected a list of curve keys");
  // Filled apart and assigned at the end, so out keeps its old keys when a bad entry throws.
  AnimationCurve curve;
  std::vector<std::size_t> smooth;
  for (const auto& k : j) {
    Keyframe key;
    bool hasTangents = false;
    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
      key.time = codec_detail::ReadFloat(k[0], ctx);
      key.value = codec_detail::ReadFloat(k[1], ctx);
      if (k.size() == 4) {
        key.inTangent = codec_detail::ReadFloat(k[2], ctx);
        key.outTangent = codec_detail::ReadFloat(k[3], ctx);
        hasTangents = true;
      }
    } else if (k.is_object() && k.contains("time") && k.contains("value")) {
      for (const auto& [name, v] : k.items()) {
        if (name == "time") key.time = codec_detail::ReadFloat(v, ctx);
        else if (name == "value") key.value = codec_detail::ReadFloat(v, ctx);
        else if (name == "inTangent") { key.inTangent = codec_detail::ReadFloat(v, ctx); hasTangents = true; }
        else if (name == "outTangent") { key.outTangent = codec_detail::ReadFloat(v, ctx); hasTangents = true; }
        else ctx.Fail("unknown curve key field \"" + name + "\"");
      }
    } else {
      ctx.Fail("expected a curve key [time, value] or [time, value, inTangent, outTangent]");
    }
    if (hasTangents) curve.AddKey(key);
    else curve.AddKey(key.time, key.value);
  }
  out = curve;
}

nlohmann::json FieldCodec<AnimationCurve>::Write(const AnimationCurve& c) {
  nlohmann::json a = nlohmann::json::array();
  // Tangents are written for all keys, so reading the list back takes the four-number form and
  // smooths nothing.
  for (const Keyframe& k : c.keys()) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
  return a;
}

}  // namespace tether
