// expect: layer: player/Player.h is out of reach
// layer: runtime
// The runtime that includes a game header: the dependency would point upwards.
#include "player/Player.h"
