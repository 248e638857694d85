#include "platform/classic_numbers.h"

namespace {

// The program's locale with "C" numbers; nothing when it cannot be made.
locale_t classicNumbersLocale() {
  const locale_t base = duplocale(LC_GLOBAL_LOCALE);
  if (!base) return nullptr;
  const locale_t made = newlocale(LC_NUMERIC_MASK, "C", base);  // takes `base` over when it succeeds
  if (!made) freelocale(base);
  return made;
}

}  // namespace

// Only this thread's locale changes: the rest of the program keeps its own.
ClassicNumbers::ClassicNumbers() : classic_(classicNumbersLocale()) {
  if (classic_) previous_ = uselocale(classic_);
}

ClassicNumbers::~ClassicNumbers() {
  if (!classic_) return;
  uselocale(previous_);
  freelocale(classic_);
}
