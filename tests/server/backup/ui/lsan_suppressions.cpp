// The window tests' leak-checker suppressions (fontconfig's own leak).
#include "shared/ui/lsan_suppressions.cpp"
