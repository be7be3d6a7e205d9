// The test support library needs one source file of its own.
#include "library_test.h"
