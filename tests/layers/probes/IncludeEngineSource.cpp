// An engine module's private header: only its own sources see it.
#include "engine/src/nav/AgentGrid.h"
