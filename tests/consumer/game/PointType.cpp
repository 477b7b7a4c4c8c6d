// Links the description of Demo.Point into the consumer's generator.
#include "game/Point.h"
