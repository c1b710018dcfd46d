// KeepLibrariesLoaded: a library that the sanitizer build's windowed test runs preload into the
// program. Its dlclose leaves every library loaded until the process ends. The system's OpenGL
// driver, unloaded when the window closes, takes with it the globals that still point at a few
// of its blocks; LeakSanitizer's check at exit would then report those blocks from a library it
// can no longer name. Kept loaded, the blocks stay reachable, and the check finds only what the
// program has really lost.
// Depends on nothing: it replaces the C library's dlclose by name.

extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
