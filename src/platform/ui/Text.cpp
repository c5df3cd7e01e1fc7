/*
 * Registers Text by name with its string, size, colour, alignment and wrapping as fields; it does
 * no layout or drawing.
 */
#include "platform/ui/Text.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

TETHER_REGISTER(Text, "Text",
                .Field("text", &Text::text)
                .Field("fontSize", &Text::fontSize)
                .Doc("canvas units")
                .Field("color", &Text::color)
                .Field("alignment", &Text::alignment)
                .Field("wrap", &Text::wrap));

}  // namespace tether
