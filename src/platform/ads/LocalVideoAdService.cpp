/*
 * Simulates a rewarded video with timers and a panel of UI objects. Initialize starts a load
 * countdown, Advance runs it down and queues a ready report, and Show then builds the panel and
 * starts the video countdown. During a showing, Advance handles pointer events, counts down and
 * refreshes the panel until time runs out or the close button is released. Both ends go through
 * EndShowing, which removes the panel, queues the result and starts the next load.
 */
#include "platform/ads/LocalVideoAdService.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tether {

namespace {

// The panel draws above every canvas a scene may carry.
constexpr int kPanelSortingOrder = 1 << 20;

struct Placement {
  Vec2 anchorMin, anchorMax, position, size;
};

GameObject* Widget(World& world, const char* name, GameObject* parent, const Placement& p) {
  GameObject* o = world.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = p.anchorMin;
  rect->anchorMax = p.anchorMax;
  rect->anchoredPosition = p.position;
  rect->sizeDelta = p.size;
  return o;
}

Image* AddImage(GameObject& o, const char* sprite, Color color) {
  auto* image = o.AddComponent<Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = true;
  return image;
}

Text* AddText(GameObject& o, std::string value, float size, Color color) {
  auto* text = o.AddComponent<Text>();
  text->text = std::move(value);
  text->fontSize = size;
  text->color = color;
  return text;
}

const Placement kFull{{0, 0}, {1, 1}, {0, 0}, {0, 0}};
const Placement kCentre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Placement At(Vec2 position, Vec2 size) { return {kCentre.anchorMin, kCentre.anchorMax, position, size}; }

}  // namespace

LocalVideoAdService::LocalVideoAdService(World& world, AdSettings settings)
    : world_(world), settings_(std::move(settings)) {}

LocalVideoAdService::~LocalVideoAdService() = default;

void LocalVideoAdService::Initialize(const std::string& gameId, bool testMode) {
  if (initialized_) return;
  // Neither failure below sets initialized_, so a later call tries again and queues its error
  // again, and Show reports Failed until a call succeeds.
  if (settings_.offline) {
    QueueError("the ad service cannot be reached (offline)");
    return;
  }
  if (gameId.empty()) {
    QueueError("no game identifier is set for the ad service");
    return;
  }
  initialized_ = true;
  testMode_ = testMode;
  // Ready means below zero, so even a load time of 0 needs one Advance with positive time first.
  loadLeft_ = settings_.loadSeconds;
}

bool LocalVideoAdService::IsReady(std::string_view placementId) const {
  // Placements share one load timer, so the id only has to be non-empty.
  return initialized_ && !showing_ && loadLeft_ < 0 && !placementId.empty();
}

void LocalVideoAdService::Show(const std::string& placementId) {
  // This also refuses a second request during a showing: it gets its own Failed report and the
  // running video goes on.
  if (!IsReady(placementId)) {
    QueueFinished(placementId, ShowResult::Failed);
    return;
  }
  showing_ = true;
  placement_ = placementId;
  // Set before UpdatePanel, which derives the first countdown text and the bar from it.
  remaining_ = settings_.videoSeconds;
  closePressed_ = false;
  BuildPanel();
  UpdatePanel();
  QueueStarted(placementId);
}

void LocalVideoAdService::Advance(double realSeconds) {
  // The test on loadLeft_ gives one ready report per load: 1.0 s in steps of 0.4 s goes to 0.6,
  // 0.2 and -0.2, and only the last step queues it.
  if (initialized_ && !showing_ && loadLeft_ >= 0) {
    loadLeft_ -= realSeconds;
    if (loadLeft_ < 0) QueueReady(std::string(kRewardedPlacement));
  }
  if (!showing_) return;
  // Input comes before the countdown, so a close in the same call in which the time would run out
  // still counts as skipped.
  HandlePointer();
  if (!showing_) return;
  remaining_ -= realSeconds;
  if (remaining_ <= 0) {
    EndShowing(ShowResult::Finished);
    return;
  }
  UpdatePanel();
}

bool LocalVideoAdService::EndShowing(ShowResult result) {
  if (!showing_) return false;
  // Cleared first, so a second call for the same showing returns false and queues no second
  // result.
  showing_ = false;
  if (GameObject* panel = panel_.Get()) {
    panel->SetActive(false);  // gone from this frame's picture already
    world_.Destroy(panel);
  }
  QueueFinished(placement_, result);
  loadLeft_ = settings_.loadSeconds;  // the next video loads
  return true;
}

// closePressed_ outlives the call, because the press and the release may arrive in different calls
// to Advance.
void LocalVideoAdService::HandlePointer() {
  // The panel covers the game: every queued event is the panel's, and only the close button
  // reacts (a press and a release on it).
  const UiRect close = closeRect_ ? closeRect_->ScreenRect() : UiRect{};
  for (const Input::Event& e : world_.input().TakePending()) {
    if (e.kind != Input::Kind::Pointer) continue;
    const bool onClose = close.Contains(e.position);
    if (e.pressed) {
      // A press elsewhere clears the flag, so dragging onto the button and letting go there does
      // not close the video.
      closePressed_ = onClose;
    } else if (closePressed_ && onClose) {
      Log::Info("the video was closed before its end");
      EndShowing(ShowResult::Skipped);
      return;
    } else {
      closePressed_ = false;
    }
  }
}

// Builds a new panel for each showing and keeps Refs just to what is needed later: the root, the
// bar, the countdown text and the close button's rectangle.
void LocalVideoAdService::BuildPanel() {
  GameObject* root = world_.CreateObject(kPanelName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kPanelSortingOrder;
  GameObject* back = Widget(world_, "Backdrop", root, kFull);
  AddImage(*back, "", {0.04f, 0.03f, 0.08f, 1});

  GameObject* screen = Widget(world_, "Screen", root, At({0, 60}, {1280, 560}));
  AddImage(*screen, "", {0.16f, 0.12f, 0.26f, 1});
  GameObject* picture = Widget(world_, "Picture", screen, {{0, 0}, {1, 1}, {0, 0}, {-40, -40}});
  progress_ = AddImage(*picture, "", {0.36f, 0.28f, 0.62f, 1});
  // UpdatePanel moves this bar by changing fillAmount alone.
  progress_->fillMethod = ImageFillMethod::Horizontal;
  GameObject* title = Widget(world_, "Title", screen, At({0, 120}, {1200, 120}));
  AddText(*title, "Rewarded video", 84, {1, 1, 1, 1});
  GameObject* note = Widget(world_, "StandIn", screen, At({0, -40}, {1160, 160}));
  AddText(*note, "Local stand-in for an ad network: no video is downloaded and nothing is sent.", 40,
          {0.85f, 0.82f, 0.95f, 1});
  GameObject* count = Widget(world_, "Countdown", root, At({0, -320}, {1200, 90}));
  countdown_ = AddText(*count, "", 56, {1, 0.85f, 0.35f, 1});
  if (testMode_) {
    GameObject* test = Widget(world_, "TestMode", root, {{0, 1}, {0, 1}, {200, -60}, {360, 80}});
    AddText(*test, "TEST MODE", 44, {1, 0.45f, 0.4f, 1});
  }

  GameObject* close = Widget(world_, kCloseButtonName, root, {{1, 1}, {1, 1}, {-270, -80}, {480, 110}});
  AddImage(*close, "rounded_rect", {0.92f, 0.92f, 0.96f, 1});
  // No action is bound to this Button here; HandlePointer decides about closing by testing
  // closeRect_ itself.
  close->AddComponent<Button>();
  closeRect_ = close->GetComponent<RectTransform>();
  GameObject* label = Widget(world_, "Label", close, kFull);
  AddText(*label, "Close: no reward", 40, {0.1f, 0.08f, 0.16f, 1});

  world_.Adopt(root);
  world_.DontDestroyOnLoad(root);
  panel_ = root;
}

void LocalVideoAdService::UpdatePanel() {
  // Rounded up so that the text does not reach 0 while the video still runs: 4.2 s left shows 5,
  // and 0.3 s shows 1.
  const int seconds = static_cast<int>(std::ceil(std::max(remaining_, 0.0)));
  if (Text* t = countdown_.Get()) t->SetText("Reward in " + std::to_string(seconds) + " s");
  if (Image* p = progress_.Get()) {
    // The 1.0 avoids a division by zero for a video without length. With 5 s in total and 2 s left
    // the bar stands at 1 - 2 / 5 = 0.6.
    const double total = settings_.videoSeconds > 0 ? settings_.videoSeconds : 1.0;
    p->fillAmount = static_cast<float>(std::clamp(1.0 - remaining_ / total, 0.0, 1.0));
  }
}

}  // namespace tether
