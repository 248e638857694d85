#include "platform/filesystem.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <cstring>

namespace {
// statfs f_type values of local file systems (linux/magic.h and the file
// systems' own sources).
constexpr std::int64_t kLocalFileSystems[] = {
    0xEF53,      // ext2, ext3, ext4
    0x58465342,  // xfs
    0x9123683E,  // btrfs
    0x01021994,  // tmpfs
    0x858458F6,  // ramfs
    0x794C7630,  // overlayfs (containers)
    0xF2F52010,  // f2fs
    0x3153464A,  // jfs
    0x52654973,  // reiserfs
    0x2FC12FC1,  // zfs
    0xCA451A4E,  // bcachefs
    0x4D44,      // msdos, vfat
    0x2011BAB0,  // exfat
    0x5346544E,  // ntfs
    0x7366746E,  // ntfs3
    0x482B,      // hfs+
};
}  // namespace

bool isAcceptedFileSystemType(std::int64_t statfsMagic) {
  for (std::int64_t m : kLocalFileSystems)
    if (m == statfsMagic) return true;
  return false;
}

bool isLocalWritableFileSystem(const std::string& path) {
  struct statfs fs;
  struct statvfs vfs;
  if (statfs(path.c_str(), &fs) != 0 || statvfs(path.c_str(), &vfs) != 0) return false;
  // f_type is signed on some platforms; compare as the unsigned 32-bit magic.
  auto magic = static_cast<std::int64_t>(static_cast<std::uint32_t>(fs.f_type));
  return isAcceptedFileSystemType(magic) && (vfs.f_flag & ST_RDONLY) == 0;
}

std::uint32_t volumeSerial(const std::string& path) {
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0) return 0;
  int parts[2];
  static_assert(sizeof(parts) == sizeof(fs.f_fsid));
  std::memcpy(parts, &fs.f_fsid, sizeof(parts));
  auto serial = static_cast<std::uint32_t>(parts[0]) ^ static_cast<std::uint32_t>(parts[1]);
  if (serial != 0) return serial;
  // Some file systems give no id: the device number names them as well.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  auto dev = static_cast<std::uint64_t>(st.st_dev);
  return static_cast<std::uint32_t>(dev ^ (dev >> 32));
}
