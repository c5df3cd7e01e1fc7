/*
 * Turns a running level into a still, wide picture. Each call finds the tagged main camera,
 * switches off the components that would move it, places its view from the follow limits and hides
 * the root canvases. The path line is spawned separately, and only where the world does not hold
 * one yet.
 */
#include "app/OverviewView.h"

#include "camera/CameraFollow.h"
#include "camera/CameraShakeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Canvas.h"

namespace tether {

void OverviewView::Apply(World& world) const {
  GameObject* camera = world.FindWithTag("MainCamera");
  if (!camera) return;
  if (auto* follow = camera->GetComponent<CameraFollow>()) {
    follow->SetEnabled(false);
    const Vec3 at = camera->transform().position();
    // Follow limits of 0 and 100 give -12 and 112, so the centred view sits at x = 50.
    const float x0 = follow->minX - kMargin, x1 = follow->maxX + kMargin;
    Camera* view = camera->GetComponent<Camera>();
    if (view) view->orthographicSize = kHalfHeight;
    // A left edge of -12 with a half width of 20 puts the centre at x = 8.
    const float x = from_ && view ? *from_ + view->halfSize().x : (x0 + x1) / 2;
    camera->transform().SetPosition({x, (follow->minY + follow->maxY) / 2, at.z});
  }
  if (auto* shake = camera->GetComponent<CameraShakeController>()) shake->SetEnabled(false);
  for (Canvas* canvas : Canvas::RootCanvases(world)) canvas->SetEnabled(false);

  // The spawned object's name marks the line as drawn, so repeated calls do not stack copies.
  if (path_.empty() || world.Find("OverviewPath")) return;
  GameObject* line = world.Spawn("OverviewPath");
  auto* lr = line->AddComponent<LineRenderer>();
  lr->useWorldSpace = true;
  lr->startWidth = lr->endWidth = 0.18f;
  lr->startColor = lr->endColor = Color{1, 0.2f, 0.85f, 0.9f};
  lr->sortingLayer = SortingLayer(2);  // Effects: over the vignette too
  lr->sortingOrder = 60;
  std::vector<Vec3> points;
  points.reserve(path_.size());
  for (const Vec2& p : path_) points.push_back({p.x, p.y, 0});
  lr->SetPositions(points);
}

}  // namespace tether
