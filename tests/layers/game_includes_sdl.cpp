// expect: layer: SDL2/SDL.h is out of reach
// Game code that asks SDL for input instead of platform/input/.
#include <SDL2/SDL.h>
