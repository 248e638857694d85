#pragma once
// The property editor's save check: what the boxes hold must go into the
// record as the user sees it, or the editor says what is wrong and stays
// open. Nothing typed is lost to a conversion after OK.
#include <optional>
#include <string>
#include <string_view>

// The editor's boxes as typed (Big5 or ASCII texts) and its choices.
struct PropertyEntries {
  bool buildingChosen = false;
  std::string area, realArea, price, rent, garden, pool;
  // Selected item of each drop-down list; -1 for none.
  int category = -1, type = -1, direction = -1, detail = -1;
};

// Where the focus goes after a refusal.
enum class EntryFocus { stay, searchButton, area, realArea, price, category, type, direction, detail };

struct EntryRefusal {
  std::string_view message;  // UTF-8
  EntryFocus focus;
  bool operator==(const EntryRefusal&) const = default;
};

// Areas go into 16-bit fields: 1 up to this.
inline constexpr int maxArea = 32767;
// Prices above this many ten thousands are refused.
inline constexpr double maxPrice = 100000.0;

// The first refusal, in the order the user reads the boxes; nothing when the
// entries can be saved.
std::optional<EntryRefusal> checkPropertyEntries(const PropertyEntries& entries);
