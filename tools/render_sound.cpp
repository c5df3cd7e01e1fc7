// render_sound RECIPE.json OUT.wav: renders a sound recipe to a WAV file so that it can be
// listened to, and prints its length and levels. Exit status: 0 done, 2 bad arguments,
// 3 bad recipe or unwritable output.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/audio/SoundSynth.h"
#include "platform/audio/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: render_sound RECIPE.json OUT.wav\n";
    return 2;
  }
  const std::filesystem::path recipePath = argv[1];
  try {
    std::ifstream file(recipePath);
    if (!file) throw std::runtime_error("cannot be read");
    nlohmann::json recipe;
    try {
      recipe = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& e) {
      throw std::runtime_error(std::string("not valid JSON: ") + e.what());
    }
    const tether::AudioClip clip = tether::SynthesizeClip(recipe, recipePath.stem().string());
    tether::WavWriter::Write(clip, argv[2]);

    double sum = 0.0;
    float peak = 0.0f;
    for (float s : clip.samples) {
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, std::fabs(s));
    }
    const double rms = clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
    std::printf("%s: %.3f s, %zu samples at %d Hz, peak %.3f, rms %.3f -> %s\n", clip.name.c_str(),
                clip.Length(), clip.samples.size(), clip.sampleRate, peak, rms, argv[2]);
  } catch (const std::exception& e) {
    std::cerr << recipePath.string() << ": " << e.what() << "\n";
    return 3;
  }
  return 0;
}
