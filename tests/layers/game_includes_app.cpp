// expect: layer: app/Autopilot.h is out of reach
// Game code that depends on the app that wires it.
#include "app/Autopilot.h"
