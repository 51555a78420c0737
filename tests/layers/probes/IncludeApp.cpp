// The app, above the game: the game must not reach it.
#include "app/Launch.h"
