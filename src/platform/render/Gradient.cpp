/*
 * Samples a colour ramp and converts it to and from scene JSON. Colour and alpha are separate key
 * lists, sampled independently at the same time and merged into one colour. SetKeys leaves both
 * lists non-empty and ordered by time, which the sampler relies on, and the JSON reader stores its
 * keys through it too.
 */
#include "platform/render/Gradient.h"

#include "platform/scene/FieldCodec.h"

#include <algorithm>

namespace tether {

namespace {

// Needs a non-empty list sorted by time: front() and back() are read unchecked, and the first key
// at or after t is taken as the end of the segment.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // Keys at 0.2 and 0.6 with t = 0.3 give s = 0.25. Two keys at the same time make a hard
      // step: exactly at that time the earlier one is returned, just after it blending starts from
      // the later one.
      const float s = span > 0 ? (t - keys[i - 1].time) / span : 1;
      const Value a = get(keys[i - 1]), b = get(keys[i]);
      if constexpr (std::is_same_v<Value, float>) return Lerp(a, b, s);
      else return Color::Lerp(a, b, s);
    }
  }
  return get(keys.back());
}

}  // namespace

Gradient::Gradient() : colorKeys_{{{1, 1, 1, 1}, 0}, {{1, 1, 1, 1}, 1}}, alphaKeys_{{1, 0}, {1, 1}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  if (colorKeys.empty()) colorKeys = {{{1, 1, 1, 1}, 0}};
  if (alphaKeys.empty()) alphaKeys = {{1, 0}};
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  // The sort has to be stable: keys with equal times keep the caller's order, which decides which
  // side of a hard step each one colours.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  Color c = Sample<GradientColorKey, Color>(colorKeys_, time, [](const GradientColorKey& k) { return k.color; });
  // Overwrites the alpha that was blended from the colour keys.
  c.a = Sample<GradientAlphaKey, float>(alphaKeys_, time, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

void FieldCodec<Gradient>::Read(Gradient& out, const nlohmann::json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected a gradient {\"colorKeys\": [...], \"alphaKeys\": [...]}");
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (const auto& [name, list] : j.items()) {
    if (name != "colorKeys" && name != "alphaKeys") ctx.Fail("unknown gradient field \"" + name + "\"");
    if (!list.is_array()) ctx.Fail("expected a list of " + name);
    for (const auto& k : list) {
      if (!k.is_object() || !k.contains("time")) ctx.Fail("expected a key with a \"time\"");
      const float time = codec_detail::ReadFloat(k["time"], ctx);
      if (name == "colorKeys") {
        // With "time" already checked, a size of 2 leaves no room for an extra field.
        if (!k.contains("color") || k.size() != 2) ctx.Fail("expected a colour key {\"color\", \"time\"}");
        Color c;
        FieldCodec<Color>::Read(c, k["color"], ctx);
        colors.push_back({c, time});
      } else {
        if (!k.contains("alpha") || k.size() != 2) ctx.Fail("expected an alpha key {\"alpha\", \"time\"}");
        alphas.push_back({codec_detail::ReadFloat(k["alpha"], ctx), time});
      }
    }
  }
  // A list left out of the JSON is still empty here, and SetKeys puts a single white or opaque key
  // in its place.
  out.SetKeys(std::move(colors), std::move(alphas));
}

nlohmann::json FieldCodec<Gradient>::Write(const Gradient& g) {
  nlohmann::json colors = nlohmann::json::array(), alphas = nlohmann::json::array();
  for (const auto& k : g.colorKeys()) colors.push_back({{"color", {k.color.r, k.color.g, k.color.b}}, {"time", k.time}});
  for (const auto& k : g.alphaKeys()) alphas.push_back({{"alpha", k.alpha}, {"time", k.time}});
  return {{"colorKeys", colors}, {"alphaKeys", alphas}};
}

}  // namespace tether
