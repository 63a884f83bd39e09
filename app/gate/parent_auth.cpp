#include "app/gate/parent_auth.h"

void ParentAuth::readyAuth(engine::Component* /*controlScript*/) {}
