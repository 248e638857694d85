/*
 * Reads and writes the three-line server address file. Reading opens the file as bytes, takes
 * three lines through readLine and accepts them only when the third passes parsePort. Writing goes
 * through a temporary file that then replaces the real one by rename.
 */
#include "client/session/address_file.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The line is cut in place, so a longer line still counts as read, not as an error.
  if (line.size() > addressLineLimit) line.resize(addressLineLimit);
  return true;
}

std::string cut(const std::string& text) { return text.substr(0, addressLineLimit); }

}  // namespace

bool parsePort(const std::string& text, int32_t& port) {
  // More than five characters cannot be a port, and the cap keeps value at most 99999, far from
  // int32 overflow.
  if (text.empty() || text.size() > 5) return false;
  int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // Leading zeros pass: "08001" gives 8001, while "0" and "65536" fail.
  if (value < 1 || value > 65535) return false;
  port = value;
  return true;
}

AddressFileRead readAddressFile(const std::string& path) {
  AddressFileRead result;
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  ServerAddressSettings read;
  std::string portLine;
  if (readLine(in, read.serverIp) && readLine(in, read.serverDomain) && readLine(in, portLine) &&
      parsePort(portLine, read.serverPort)) {
    result.state = AddressFileRead::Read;
    result.settings = read;
  } else {
    result.state = AddressFileRead::Unusable;
  }
  return result;
}

bool writeAddressFile(const std::string& path, const ServerAddressSettings& settings) {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << cut(settings.serverIp) << '\n' << cut(settings.serverDomain) << '\n' << settings.serverPort << '\n';
    out.flush();
    if (!out) {
      std::remove(temporary.c_str());
      return false;
    }
  }
  // The inner block has closed the stream before this, so the renamed file holds the flushed
  // bytes.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}
