#include "player/DoubleClick.h"

#include "platform/input/Input.h"
#include "platform/core/Log.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace tether {

// The detector's window is compared in double precision, so its scene value is a double.
template <>
struct FieldCodec<double> {
  static void Read(double& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + codec_detail::TypeOf(j));
    out = j.get<double>();
  }
  static nlohmann::json Write(double v) { return v; }
};

void DoubleClick::Update() {
  // Exactly one listener at a time; a disabled component's listener has ended by itself.
  const auto running = listener.lock();
  if (!running || running->stopped || running->Done()) listener = StartSequence(ClickListener());
}

Sequence DoubleClick::ClickListener() {
  for (;;) {
    if (!enabled()) co_return;
    if (world().input().GetMouseButtonDown(0)) co_await MouseClick();
    co_await NextFrame{};
  }
}

Sequence DoubleClick::MouseClick() {
  const std::uint64_t openingFrame = world().frame();
  co_await EndOfFrame{};
  double count = 0;
  for (;;) {
    if (!(count < doubleClickTimelimit)) {
      Log::Info("One Click");
      co_return;
    }
    // The press that opened the window is still "this frame's" press at the end of its frame.
    if (world().frame() != openingFrame && world().input().GetMouseButtonDown(0)) {
      if (player) player->Dash();
      co_return;
    }
    count += world().clock().deltaTime();
    co_await NextFrame{};
  }
}

TETHER_REGISTER(DoubleClick, "DoubleClick",
    .Field("doubleClickTimelimit", &DoubleClick::doubleClickTimelimit)
    .Doc("window for the second press, seconds")
    .Field("player", &DoubleClick::player)
    .Doc("the character whose dash step is fed"));

}  // namespace tether
