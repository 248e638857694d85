#pragma once
// The files of an archive being written. Each volume is written under a
// temporary name beside its final one; only when the archive is complete do
// the volumes take their names, so a failed run leaves any earlier archive
// of that name as it was.
#include <fstream>
#include <string>
#include <vector>

class VolumeFiles {
 public:
  ~VolumeFiles() { abandon(); }
  // Opens a new volume to be named `finalName`; nullptr on failure.
  std::ofstream* open(const std::string& finalName);
  // Closes the current volume; false when its data could not be written.
  bool close();
  // Gives every volume its final name; false when one could not take it.
  bool commit();
  // Closes and deletes every volume written.
  void abandon();

 private:
  struct Volume {
    std::string tempName;
    std::string finalName;
  };
  std::vector<Volume> volumes_;
  std::ofstream current_;
};
