// Windows has a single display backend, on which the flash panel draws at
// once: there is nothing to choose.
#include "app/display_backend.h"

void PreferX11Display() {}
