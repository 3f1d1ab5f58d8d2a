// The header check of c_check.c, compiled as C++.
#include "c_check.c"
