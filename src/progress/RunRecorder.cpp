#include "progress/RunRecorder.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/system/Demonstration.h"
#include "player/Player.h"
#include "progress/BestRunFile.h"

namespace tether {

Instance<RunRecorder> RunRecorder::instance;

namespace {

// What a player sees of the character: its sprite's place, turn and facing.
bool SampleOfCharacter(const Player* player, RunSample& out) {
  if (!player) return false;
  const SpriteRenderer* sr = player->sr.Get();
  const Transform& t = sr ? sr->transform() : player->transform();
  out = {t.position().xy(), t.rotation(), sr && sr->flipX};
  return true;
}

// Room for this much level time is made at the start, so that recording allocates nothing in
// play; a longer attempt grows the buffer.
constexpr double kReservedSeconds = 300;

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

// The level file is hashed as the level loads: the finish's frame neither reads nor hashes it,
// and the hash is of the layout that was played.
void RunRecorder::Awake() { levelHash_ = BestRunFile::HashOfLevel(world().activeSceneFile()); }

void RunRecorder::Start() {
  instance = this;
  run = {};
  run.sampleSeconds = sampleSeconds > 0.001f ? sampleSeconds : 0.05f;
  run.samples.reserve(static_cast<std::size_t>(kReservedSeconds / run.sampleSeconds) + 2);
  elapsed = lastSampledAt = 0;
  finished = false;
  // The character may not have started yet: its class-wide instance is not set before then.
  recording_ = SampleOfCharacter(world().FindObjectOfType<Player>(), last);
  if (recording_) run.samples.push_back(last);
}

void RunRecorder::Update() {
  if (!recording_ || finished) return;
  RunSample now;
  const Player* player = Player::instance.Get();
  if (!player) player = world().FindObjectOfType<Player>();
  if (!SampleOfCharacter(player, now)) {  // the character died: this attempt will not finish
    recording_ = false;
    return;
  }
  elapsed += world().clock().deltaTime();
  SampleUpTo(now);
}

void RunRecorder::SampleUpTo(const RunSample& now) {
  const double span = elapsed - lastSampledAt;
  for (double due = static_cast<double>(run.samples.size()) * run.sampleSeconds; due <= elapsed;
       due = static_cast<double>(run.samples.size()) * run.sampleSeconds) {
    const float t = span > 0 ? static_cast<float>((due - lastSampledAt) / span) : 1.0f;
    run.samples.push_back(Interpolate(last, now, t));
  }
  last = now;
  lastSampledAt = elapsed;
}

void RunRecorder::Finish() {
  if (finished || !recording_) return;
  finished = true;
  run.finishSeconds = static_cast<float>(elapsed);
  // The finish itself closes the path, so that the ghost reaches the line.
  if (run.Duration() < elapsed) run.samples.push_back(last);
  if (Demonstration::Running(world())) {
    outcome = "demonstration";
    return;
  }
  const std::string& scene = world().activeSceneName();
  const auto file = BestRunFile::For(world().dataDir(), scene);
  const auto hash = levelHash_;
  if (!file || !hash) {
    outcome = "not kept";
    return;
  }
  run.levelHash = *hash;
  const BestRunFile::ReadResult kept = file->Read();
  if (kept.status == BestRunFile::Status::CannotOpen) {
    outcome = "not kept";
    Log::Warning("cannot read the best run " + file->Path().string() + " (" + kept.problem + "): it is left as it is");
    return;
  }
  if (!ReplacesBestRun(kept.recording, *hash, run.finishSeconds)) {
    outcome = "slower";
    return;
  }
  file->SaveInBackground(run);
  outcome = "kept";
  Log::Info("best run of " + scene + ": " + Seconds(run.finishSeconds));
}

TETHER_REGISTER(RunRecorder, "RunRecorder",
                .About("Records the character's path; a faster finish replaces the level's best run.")
                .Field("sampleSeconds", &RunRecorder::sampleSeconds)
                .Doc("level time between two samples, s")
                    .StateFn("elapsed", [](const RunRecorder& r) { return r.levelSeconds(); })
                    .StateFn("samples", [](const RunRecorder& r) { return r.recording().samples.size(); })
                    .StateFn("finishSeconds", [](const RunRecorder& r) { return r.recording().finishSeconds; })
                    .State("outcome", &RunRecorder::outcome)
                .Doc("what the finish did with the run: kept, slower, demonstration, not kept"));

}  // namespace tether
