// expect: layer: AL/al.h is out of reach
// Game code that plays through OpenAL instead of platform/audio/.
#include <AL/al.h>
