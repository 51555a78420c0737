// Bullet stays behind the engine.
#include <btBulletDynamicsCommon.h>
