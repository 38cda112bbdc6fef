/*
 * Gives each listed GL entry point one pointer that starts out null, then fills them all by name
 * in Load, which has to run before the first call through any of them.
 */
#include "platform/gl/GlApi.h"

namespace platform::gl {

#define PLATFORM_GL_DEFINE(type, name) type name = nullptr;
PLATFORM_GL_FUNCTIONS(PLATFORM_GL_DEFINE)
#undef PLATFORM_GL_DEFINE

bool Load(void* (*lookup)(const char* name), std::string* missing)
{
    bool ok = true;
// A null result does not end the pass: the later pointers are still looked up, while ok makes sure
// that only the first absent name, in list order, reaches missing.
#define PLATFORM_GL_RESOLVE(type, name)                                                                                \
    name = reinterpret_cast<type>(lookup("gl" #name));                                                                 \
    if (!name && ok) {                                                                                                 \
        ok = false;                                                                                                    \
        if (missing)                                                                                                   \
            *missing = "gl" #name;                                                                                     \
    }
    PLATFORM_GL_FUNCTIONS(PLATFORM_GL_RESOLVE)
#undef PLATFORM_GL_RESOLVE
    return ok;
}

} // namespace platform::gl
