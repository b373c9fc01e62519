/*
 * Compiles the JSON library's parser and serializer templates once for the whole program.
 */
#include "kit/foundation/Value.h"

KIT_VALUE_INSTANCES()
