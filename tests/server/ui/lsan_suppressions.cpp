// Fontconfig keeps a few blocks from parsing its configuration that it never
// frees (Qt loads it once per process); the sanitizer build's leak checker
// ignores them, as they are not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
