#pragma once
// File times in the 32-bit DOS form that archives store: the date in the high
// 16 bits (years since 1980, month, day), the time in the low 16 bits (hours,
// minutes, seconds / 2), in local time.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

std::uint32_t toDosDateTime(std::time_t time);
std::time_t fromDosDateTime(std::uint32_t dosTime);
// The file's time of last change in DOS form; nothing when it cannot be read.
std::optional<std::uint32_t> fileDosTime(const std::string& path);
// Sets the file's times of last change and access; true on success.
bool setFileDosTime(const std::string& path, std::uint32_t dosTime);
