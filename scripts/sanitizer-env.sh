# Sourced by the scripts that run sanitizer builds: the options every such run
# uses. Not a program of its own.
#
# intercept_tls_get_addr=0: the GCC 12 and clang 14 sanitizer runtimes guess
# that a thread-local block of a library loaded at run time carries a header
# from glibc 2.19-2.24 whenever the block's address lies 16 bytes into a page,
# and read the two words before it as that block's start and size. Since glibc
# 2.25 there is no such header: when the allocator happens to place a block
# there, LeakSanitizer's tracer walks a wild range at exit and dies ("Tracer
# caught signal 11"), after a test that passed. Turned off, the leak checker
# still reaches what those blocks point to through glibc's own tables.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
