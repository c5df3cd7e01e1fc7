#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/scene/TypeRegistry.h"

namespace tether {

void RawImage::Scroll(float dx, float dy) {
  uvX = uvX + dx - std::floor(uvX + dx);
  uvY = uvY + dy - std::floor(uvY + dy);
}

// Scene keys: texture, color, uvX, uvY, uvW, uvH (the uv rectangle), raycastTarget.
TETHER_REGISTER(RawImage, "RawImage",
                .Field("texture", &RawImage::texture)
                .Field("color", &RawImage::color)
                .Field("uvX", &RawImage::uvX)
                .Field("uvY", &RawImage::uvY)
                .Field("uvW", &RawImage::uvW)
                .Field("uvH", &RawImage::uvH)
                .Field("raycastTarget", &RawImage::raycastTarget));

}  // namespace tether
