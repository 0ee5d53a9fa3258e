// Sanitizer builds only: SDL talks to D-Bus (for input methods) and libdbus
// keeps its global allocations until the process ends, which LeakSanitizer
// would report as the editor's leaks and turn into a failing exit status.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
// Keeps standard error for the editor's own messages.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
