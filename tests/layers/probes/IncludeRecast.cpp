// Recast and Detour stay behind the engine.
#include <DetourCrowd.h>
