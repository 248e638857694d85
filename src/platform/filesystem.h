#pragma once
// Which file systems may hold the database, and the number that names a
// folder's file system (the client checks it at login).
#include <cstdint>
#include <string>

// True for the file systems of local disks, removable disks and memory
// (ext4, xfs, btrfs, tmpfs, vfat...). Network (NFS, SMB/CIFS, 9P, AFS...),
// optical (ISO 9660, UDF) and unknown file systems are refused: the database
// file must not be shared through the network or sit on read-only media.
bool isAcceptedFileSystemType(std::int64_t statfsMagic);

// True when the folder's file system is accepted and mounted writable.
bool isLocalWritableFileSystem(const std::string& path);

// A stable 32-bit number of the file system that holds path (0 when it
// cannot be had): the same for every folder of that file system.
std::uint32_t volumeSerial(const std::string& path);
