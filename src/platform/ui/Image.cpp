/*
 * Binds the names "sprite", "color" and so on to the image's members under the type name "Image";
 * there is no drawing or click handling here.
 */
#include "platform/ui/Image.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

TETHER_REGISTER(Image, "Image",
                .Field("sprite", &Image::sprite)
                .Field("color", &Image::color)
                .Field("fillMethod", &Image::fillMethod)
                .Field("fillAmount", &Image::fillAmount)
                .Doc("0..1")
                .Field("fillFromEnd", &Image::fillFromEnd)
                .Field("preserveAspect", &Image::preserveAspect)
                .Field("raycastTarget", &Image::raycastTarget));

}  // namespace tether
