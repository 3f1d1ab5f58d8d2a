// The "Group" bevel (not yet built: nothing is changed).
#include "construction/group_bevel.h"

int32_t nextVertexNumber = 1;

void buildGroupBevel() {}

void emitGroupBevel() {}
