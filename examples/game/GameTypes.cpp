// Links the example game's type descriptions into its generator.
#include "GameTypes.h"
