#pragma once
// The layout of backup archives: 4-byte little-endian signed integers, texts
// preceded by their length, file data in sections of compressed chunks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace archive {

constexpr std::size_t kChunkSize = 16384;
// A volume takes no further chunk once it is this close to its size limit:
// one chunk plus room for the block length, the section end and the entry
// that names the next volume.
constexpr std::int32_t kVolumeReserve = static_cast<std::int32_t>(kChunkSize) + 100;
constexpr std::string_view kSectionMarker {"EC2\0", 4};
constexpr std::string_view kVolumeEntry = "NEXT:DISK";
constexpr std::string_view kFileListEntry = "FILE:LIST";
constexpr std::string_view kStreamName = ":STREAM";
constexpr int kMaxVolume = 999;

// The name of volume `volume` (2 and up): the archive's extension replaced by
// the volume number in three digits ("x.tbk" -> "x.002").
std::string volumeName(const std::string& archiveName, int volume);
// "NEXT:DISK002" for volume 2.
std::string volumeEntryName(int volume);

}  // namespace archive
