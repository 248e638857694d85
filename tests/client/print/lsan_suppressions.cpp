// Fontconfig keeps a few blocks from parsing its configuration files that
// it never frees (Qt loads it once per process); they are not ours to fix,
// so the leak checker of the sanitizer build is told to ignore them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
