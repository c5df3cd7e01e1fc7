/*
 * Converts points and poses between a transform's own space and the world by walking up the parent
 * chain on each call. No world pose is cached, so a parent's move shows in its children's next
 * read. World setters store only parent-relative values; the ordinary ones end in Changed(), while
 * two write the fields directly and send fewer notices.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace tether {

namespace {
const Transform* ParentOf(const Transform& t) {
  GameObject* p = t.gameObject().parent();
  return p ? &p->transform() : nullptr;
}
}  // namespace

// Scale, then rotate, then translate: with no rotation or parent, x = 3 at scale 2 and position 10
// gives 16.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  Vec2 r = Rotate(scaled, localRotation_);
  Vec3 inParent{r.x + localPosition_.x, r.y + localPosition_.y, local.z * localScale_.z + localPosition_.z};
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost parent first.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = ParentOf(*this);
  Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  Vec2 d = Rotate(Vec2{inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  // An axis scaled to zero has no inverse; it yields 0 instead of infinity or NaN.
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y),
          safeDiv(inParent.z - localPosition_.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

// A plain sum, not wrapped: 350 under a parent at 20 reads 370.
float Transform::rotation() const {
  const Transform* parent = ParentOf(*this);
  return parent ? parent->rotation() + localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* parent = ParentOf(*this);
  if (!parent) return localScale_;
  Vec3 p = parent->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetPosition(Vec3 world) {
  const Transform* parent = ParentOf(*this);
  SetLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

// Bypasses SetLocalPosition because Changed() would also call MarkChanged().
void Transform::SetPositionUnjournaled(Vec3 world) {
  const Transform* parent = ParentOf(*this);
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
  ++version_;
  owner_.NoteWatchedMove();
}

void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = ParentOf(*this);
  SetLocalRotation(parent ? worldDegrees - parent->rotation() : worldDegrees);
}

// Leaves version_ alone, or physics would take its own result for a teleport.
void Transform::SetPoseFromPhysics(Vec3 world, float worldDegrees) {
  const Transform* parent = ParentOf(*this);
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
  localRotation_ = parent ? worldDegrees - parent->rotation() : worldDegrees;
  owner_.MarkChanged();  // not a user move, but the object is somewhere else
  owner_.NoteMovedBelow();  // and so is what hangs below it
}

void Transform::Changed() {
  ++version_;
  owner_.MarkChanged();
  owner_.NoteWatchedMove();
}

}  // namespace tether
