// The "Solo" bevel (not yet built: nothing is changed).
#include "construction/solo_bevel.h"

void buildSoloBevel() {}

void emitSoloBevel() {}
