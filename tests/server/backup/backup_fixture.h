#pragma once
// A temporary folder, file helpers and an independent writer of expected
// archive bytes for the backup tests.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/file_times.h"
#include "server/backup/backup_file.h"
#include "support/in_time_zone.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

inline std::string le32(std::int32_t value) {
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

inline std::string randomBytes(std::size_t size, unsigned seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(engine() & 0xFF);
  return bytes;
}

inline std::string textBytes(std::size_t size) {
  std::string bytes;
  while (bytes.size() < size) bytes += "property " + std::to_string(bytes.size() % 977) + " Kowloon flat;\n";
  bytes.resize(size);
  return bytes;
}

// The archive bytes of one file, built from zlib directly: each chunk of
// 16,384 bytes compressed on its own, or stored when that does not fit.
inline std::string expectedSection(const std::string& data, int level) {
  std::string section("EC2\0", 4);
  for (std::size_t at = 0; at < data.size(); at += 16384) {
    const std::string chunk = data.substr(at, 16384);
    uLongf size = compressBound(chunk.size());
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(chunk.data()), chunk.size(), level), Z_OK);
    if (size <= 16384) section += le32(static_cast<std::int32_t>(size)) + packed.substr(0, size);
    else section += le32(-static_cast<std::int32_t>(chunk.size())) + chunk;
  }
  return section + le32(0);
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = temp_.path();
    fs::create_directory(root / "out");
  }

  std::string path(const std::string& name) const { return (root / name).string(); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const fs::path file = root / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return file.string();
  }

  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The names in a folder, to show that a failed run left nothing behind.
  static std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  InTimeZone zone_{"Asia/Hong_Kong"};
  TempFolder temp_{"backup-test"};
  fs::path root;
};
