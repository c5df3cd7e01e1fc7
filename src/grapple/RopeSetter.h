#pragma once
// Fires the spider thread at the tapped point.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tether {

class SpiderRope;

class RopeSetter final : public Component {
 public:
  Ref<SpiderRope> rope;  ///< the thread it fires

  void Update() override;
};

}  // namespace tether
