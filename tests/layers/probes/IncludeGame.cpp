// A game header: the engine must not reach it; the game must.
#include "game/core/Timer.h"
