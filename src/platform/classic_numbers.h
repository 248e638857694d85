#pragma once
// For as long as it lives, the C library formats and reads numbers on this
// thread with "." as the decimal point, whatever LC_NUMERIC says. For
// libraries that write numbers into files with printf (the workbook writer
// wrote 1234,5 under a decimal-comma locale, which no spreadsheet reads).
#include <locale.h>

class ClassicNumbers {
 public:
  ClassicNumbers();
  ~ClassicNumbers();
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  locale_t classic_;  // null when it could not be made: nothing changes
  locale_t previous_ = nullptr;
};
