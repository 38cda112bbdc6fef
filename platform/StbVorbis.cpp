// The Ogg Vorbis decoder (Debian's stb), built here alone. It is third-party code: the warnings it raises under our
// flags are silenced for this file only. Everything else includes it header-only, with the same options
// (AudioStream.cpp).

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wshadow=compatible-local"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

#pragma GCC diagnostic pop
