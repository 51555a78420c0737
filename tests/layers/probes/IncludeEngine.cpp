// Compiles with an engine module's include paths.
#include "engine/base/Log.h"
