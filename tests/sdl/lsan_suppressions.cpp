// Under the sanitizers: SDL's video drivers and fontconfig keep allocations for the whole
// process (libraries they load and never unload, a font cache), which are not ours to free.
// Those libraries have no frame pointers, so leaks are traced the slow way for the
// suppressions to see which library made them.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2-2.0.so\n"
           "leak:libfontconfig.so\n";
}
