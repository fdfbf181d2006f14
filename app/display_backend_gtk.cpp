// Choosing GTK's display backend before the toolkit starts.
#include "app/display_backend.h"

#include <cstdlib>

#include <dlfcn.h>

void PreferX11Display()
{
    if (std::getenv("GDK_BACKEND") != nullptr)
        return;
    // GDK is loaded with the toolkit; looking the function up at run time
    // spares the build GTK's development headers.
    using SetAllowedBackends = void (*)(const char*);
    auto setAllowedBackends =
        reinterpret_cast<SetAllowedBackends>(dlsym(RTLD_DEFAULT, "gdk_set_allowed_backends"));
    if (setAllowedBackends != nullptr)
        setAllowedBackends("x11,*");
}
