/*
 * Turns the ad settings of a project file into AdSettings and carries reports from an ad backend
 * to the game's listeners. The backend's Queue calls append to queue_, and DeliverReports later
 * empties it, calling live listeners in the order they registered. A listener is stored as a raw
 * pointer beside a weak reference to its owner, so the owner is tested before the pointer is used.
 */
#include "platform/ads/AdService.h"

#include <algorithm>

#include "platform/ads/ScriptedAdService.h"
#include "platform/core/Object.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"

namespace tether {

namespace {
// An object can be marked destroyed while something still holds it, so an unexpired pointer alone
// is not enough.
bool Alive(const std::weak_ptr<Object>& owner) {
  const auto locked = owner.lock();
  return locked && !locked->IsDestroyed();
}
}  // namespace

AdSettings AdSettings::FromProject(const Assets& assets) {
  AdSettings out;
  const auto file = assets.root() / "project.json";
  if (assets.root().empty() || !std::filesystem::exists(file)) return out;
  const nlohmann::json& project = assets.Json(file);
  if (!project.contains("ads")) return out;
  const nlohmann::json& ads = project["ads"];
  auto fail = [&](const std::string& key, const std::string& why) {
    throw DataError({file.string(), "", "ads", key}, why);
  };
  if (!ads.is_object()) fail("", "expected an object of ad settings");
  for (const auto& [key, value] : ads.items()) {
    // Keys that begin with two slashes act as notes in the JSON and must be skipped before the
    // unknown-key check.
    if (key.rfind("//", 0) == 0) continue;
    if (key == "gameId") {
      if (!value.is_string()) fail(key, "expected a string");
      out.gameId = value.get<std::string>();
    } else if (key == "testMode" || key == "offline") {
      if (!value.is_boolean()) fail(key, "expected true or false");
      (key == "testMode" ? out.testMode : out.offline) = value.get<bool>();
    } else if (key == "videoSeconds" || key == "loadSeconds") {
      if (!value.is_number() || value.get<double>() < 0) fail(key, "expected seconds, at least 0");
      (key == "videoSeconds" ? out.videoSeconds : out.loadSeconds) = value.get<double>();
    } else {
      fail(key, "unknown setting");
    }
  }
  return out;
}

AdService& AdService::Of(World& world) {
  // The fallback stays in services().ads, so another backend has to be set before the first call
  // here; replacing it later would drop the listeners it holds.
  auto& ads = world.services().ads;
  if (!ads) ads = std::make_unique<ScriptedAdService>();
  return *ads;
}

void AdService::AddListener(Object& owner, AdListener& listener) {
  // Dead entries go first: a new listener at the address of a freed one would otherwise count as
  // already registered and never be called.
  std::erase_if(listeners_, [](const Entry& e) { return !Alive(e.owner); });
  for (const Entry& e : listeners_) {
    if (e.listener == &listener) return;
  }
  listeners_.push_back({owner.weak_from_this(), &listener});
}

std::size_t AdService::listenerCount() const {
  return static_cast<std::size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const Entry& e) { return Alive(e.owner); }));
}

void AdService::DeliverReports() {
  std::vector<Report> reports;
  // The swap lets a listener queue further reports without invalidating the loop below.
  reports.swap(queue_);
  for (const Report& r : reports) {
    // A copy: a listener may register another one while it is called.
    const std::vector<Entry> listeners = listeners_;
    for (const Entry& e : listeners) {
      // Checked before every call: an earlier listener may have destroyed this one's object.
      const auto owner = e.owner.lock();
      if (!owner || owner->IsDestroyed()) continue;
      switch (r.kind) {
        case Kind::Ready:
          e.listener->OnAdReady(r.text);
          break;
        case Kind::Error:
          e.listener->OnAdError(r.text);
          break;
        case Kind::Started:
          e.listener->OnAdStarted(r.text);
          break;
        case Kind::Finished:
          e.listener->OnAdFinished(r.text, r.result);
          break;
      }
    }
  }
  std::erase_if(listeners_, [](const Entry& e) { return !Alive(e.owner); });
}

// Only Finished reports have their result read, so the other kinds leave it at its default.
void AdService::QueueReady(std::string placementId) { queue_.push_back({Kind::Ready, std::move(placementId)}); }
void AdService::QueueError(std::string message) { queue_.push_back({Kind::Error, std::move(message)}); }
void AdService::QueueStarted(std::string placementId) { queue_.push_back({Kind::Started, std::move(placementId)}); }
void AdService::QueueFinished(std::string placementId, ShowResult result) {
  queue_.push_back({Kind::Finished, std::move(placementId), result});
}

}  // namespace tether
