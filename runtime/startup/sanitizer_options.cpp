// Default options of the sanitizer build (ORVANE_SANITIZE), built into every program of it, also
// into those that tests start with an environment of their own. Leak checking is off: the database
// drivers are unloaded before the check runs, so what they keep for the process's lifetime shows
// as leaks of an unknown module that no suppression can name. Any other finding ends the program.
#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options() { return "detect_leaks=0:halt_on_error=1"; }
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

#endif
