/*
 * Finds the first empty search list's message before an add, and maps search items onto editor
 * items.
 */
#include "client/property/lookup_choice.h"

std::optional<const char*> missingLookupMessage(const std::array<int, 5>& itemCounts) {
  static constexpr std::array<const char*, 5> messages{
      "請先在進階設定輸入類別.", "請先在進階設定輸入屋型.", "請先在進階設定輸入座向.",
      "請先在進階設定輸入細節.", "請先在進階設定輸入地區和樓盤."};
  for (std::size_t i = 0; i < itemCounts.size(); ++i)
    if (itemCounts[i] <= 1) return messages[i];
  return std::nullopt;
}

int editorItemForSearchItem(int searchItem) { return searchItem > 0 ? searchItem - 1 : 0; }
