#pragma once
// The year of completion typed in the building dialog: a whole number from 0
// to 32767 (what the record's 2-byte field holds), blanks around allowed.
#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int16_t> parseBuildingYear(std::string_view text);
