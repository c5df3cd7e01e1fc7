/*
 * Shifts the texture's uv origin for scrolling and registers the component's fields by name.
 */
#include "platform/ui/RawImage.h"

#include <cmath>

#include "platform/scene/TypeRegistry.h"

namespace tether {

void RawImage::Scroll(float dx, float dy) {
  // Subtracting the floor wraps the offset into 0..1 in either direction, so it stays small
  // however long it scrolls: 0.9 + 0.3 gives 0.2, 0.1 − 0.3 gives 0.8.
  uvX = uvX + dx - std::floor(uvX + dx);
  uvY = uvY + dy - std::floor(uvY + dy);
}

TETHER_REGISTER(RawImage, "RawImage",
                .Field("texture", &RawImage::texture)
                .Field("color", &RawImage::color)
                .Field("uvX", &RawImage::uvX)
                .Doc("the uv rectangle")
                .Field("uvY", &RawImage::uvY)
                .Doc("the uv rectangle")
                .Field("uvW", &RawImage::uvW)
                .Doc("the uv rectangle")
                .Field("uvH", &RawImage::uvH)
                .Doc("the uv rectangle")
                .Field("raycastTarget", &RawImage::raycastTarget));

}  // namespace tether
