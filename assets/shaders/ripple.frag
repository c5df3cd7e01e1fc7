#version 300 es
// Screen ripple: up to three rings spread from points on the screen, bending the picture
// (refraction) and catching a tinted highlight on their slopes (reflection).
//
// Inputs, all set by the RippleEffect component every frame:
//   _MainTex     the rendered camera image
//   _GradTex     the wave profile, 2048 x 1, alpha = height (0.5 is flat), index = time since
//                the wave front passed, in seconds of ripple age (0..1)
//   _Drop1..3    (x * aspect, y, age, 0) of each ripple, in viewport units
//   _Reflection  highlight colour
//   _Params1     (aspect, 1, 1 / waveSpeed, 0)
//   _Params2     (1, 1 / aspect, refractionStrength, reflectionStrength)
precision highp float;

in vec2 vUv;
out vec4 fragColor;

uniform sampler2D _MainTex;
uniform sampler2D _GradTex;
uniform vec4 _Drop1;
uniform vec4 _Drop2;
uniform vec4 _Drop3;
uniform vec4 _Reflection;
uniform vec4 _Params1;
uniform vec4 _Params2;

// Height of one ripple at point p (aspect-corrected viewport units), -1..1 with 0 flat.
float RippleHeight(vec2 p, vec4 drop) {
  float dist = length(p - drop.xy);
  // How long ago the wave front passed p: the front travels outward at waveSpeed.
  float since = drop.z - dist * _Params1.z;
  // Outside 0..1 the clamped profile reads its flat ends (0.5), so the ring has a clean edge
  // in front and dies out behind.
  float h = texture(_GradTex, vec2(clamp(since, 0.0, 1.0), 0.5)).a * 2.0 - 1.0;
  // Older and wider rings are weaker, so three overlapping drops never blow out.
  float fade = 1.0 / (1.0 + 4.0 * max(drop.z, 0.0));
  return h * fade;
}

float Height(vec2 p) {
  return RippleHeight(p, _Drop1) + RippleHeight(p, _Drop2) + RippleHeight(p, _Drop3);
}

void main() {
  vec2 p = vec2(vUv.x * _Params1.x, vUv.y);
  // Slope from central differences; the step is about one texel of a 1080-line picture.
  const float e = 1.0 / 1080.0;
  vec2 slope = vec2(Height(p + vec2(e, 0.0)) - Height(p - vec2(e, 0.0)),
                    Height(p + vec2(0.0, e)) - Height(p - vec2(0.0, e))) / (2.0 * e);
  // Slopes are large in absolute terms; scale them to a displacement of a few percent.
  vec2 bend = slope * 0.0025 * _Params2.z;
  // Back to unscaled uv: x displacement divided by the aspect ratio.
  vec2 uv = vUv + vec2(bend.x * _Params2.y, bend.y * _Params2.x);
  vec4 colour = texture(_MainTex, clamp(uv, 0.0, 1.0));

  // Slopes rising toward the top-left catch the highlight, in proportion to their steepness.
  float shine = max(dot(slope, vec2(-0.7071, 0.7071)), 0.0) * 0.03;
  colour.rgb = mix(colour.rgb, _Reflection.rgb, clamp(shine * _Params2.w, 0.0, 1.0));
  fragColor = colour;
}
