// SDL stays behind the engine.
#include <SDL.h>
