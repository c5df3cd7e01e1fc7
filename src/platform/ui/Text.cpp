#include "platform/ui/Text.h"

#include "platform/scene/TypeRegistry.h"

namespace tether {

// Scene keys: text, fontSize (canvas units), color, alignment (UpperLeft … LowerRight), wrap.
TETHER_REGISTER(Text, "Text",
                .Field("text", &Text::text)
                .Field("fontSize", &Text::fontSize)
                .Field("color", &Text::color)
                .Field("alignment", &Text::alignment)
                .Field("wrap", &Text::wrap));

}  // namespace tether
