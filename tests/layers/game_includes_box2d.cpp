// expect: layer: box2d/box2d.h is out of reach
// Game code that reaches for Box2D itself instead of platform/physics/.
#include <box2d/box2d.h>
