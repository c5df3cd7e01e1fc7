#pragma once
// Records the character's path through the level at a fixed rate of level time; at the finish
// a run faster than the one kept for the level replaces it (BestRunFile). A demonstration's
// run is never kept.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "progress/RunRecording.h"

namespace tether {

template <class C>
struct Registration;

class RunRecorder : public Component {
 public:
  static Instance<RunRecorder> instance;

  float sampleSeconds = 0.05f;  ///< level time between two samples (s)

  void Awake() override;
  void Start() override;
  void Update() override;
  /// The character reached the finish: stops recording and keeps the run when it is the
  /// level's fastest. Later calls change nothing.
  void Finish();

  const RunRecording& recording() const { return run; }
  double levelSeconds() const { return elapsed; }

 private:
  friend struct Registration<RunRecorder>;
  /// Adds the samples due up to `elapsed`, between the last frame's sample and `now`.
  void SampleUpTo(const RunSample& now);

  RunRecording run;
  double elapsed = 0;        // level time since the start (s)
  double lastSampledAt = 0;  // level time of `last`
  RunSample last;
  bool recording_ = false;  // the character is there and running
  bool finished = false;
  std::optional<std::uint64_t> levelHash_;  // of the level file as it loaded (none: not kept)
  std::string outcome;  // what the finish did with the run, for the dump
};

}  // namespace tether
