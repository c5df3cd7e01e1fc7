#include "platform/ui/Image.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys: sprite, color, fillMethod (Simple|Horizontal|Vertical), fillAmount (0..1),
// fillFromEnd, preserveAspect, raycastTarget.
TETHER_REGISTER(Image, "Image",
                .Field("sprite", &Image::sprite)
                .Field("color", &Image::color)
                .Field("fillMethod", &Image::fillMethod)
                .Field("fillAmount", &Image::fillAmount)
                .Field("fillFromEnd", &Image::fillFromEnd)
                .Field("preserveAspect", &Image::preserveAspect)
                .Field("raycastTarget", &Image::raycastTarget));

}  // namespace tether
