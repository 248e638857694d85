#pragma once
// Runs a test's code under a locale whose decimal separator is a comma (as
// LC_NUMERIC and the C++ global locale), and restores the process's locale.
#include <clocale>
#include <locale>
#include <string>

class ScopedDecimalComma {
 public:
  ScopedDecimalComma() : savedNumeric_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
        savedGlobal_ = std::locale::global(std::locale(name));
        active_ = true;
        return;
      }
    }
    std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
  }
  ~ScopedDecimalComma() {
    if (active_) std::locale::global(savedGlobal_);
    std::setlocale(LC_NUMERIC, savedNumeric_.c_str());
  }
  ScopedDecimalComma(const ScopedDecimalComma&) = delete;
  ScopedDecimalComma& operator=(const ScopedDecimalComma&) = delete;

  // False when no such locale is installed (scripts/setup.sh installs one).
  bool active() const { return active_; }

 private:
  std::string savedNumeric_;
  std::locale savedGlobal_;
  bool active_ = false;
};
