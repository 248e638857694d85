/*
 * Appends integers least significant byte first, a float's raw bits, and zero-terminated text to
 * one byte string, each method returning the builder so calls chain.
 */
#pragma once
// Expected wire bytes, built independently of the connection's encoders.
#include <cstdint>
#include <cstring>
#include <string>

struct Bytes {
  std::string s;
  Bytes& i32(int32_t v) {
    // For example, i32(258) appends 02 01 00 00.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& i16(int16_t v) {
    for (int i = 0; i < 2; ++i) s += static_cast<char>((static_cast<uint16_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& i8(int8_t v) { s += static_cast<char>(v); return *this; }
  Bytes& u8(uint8_t v) { s += static_cast<char>(v); return *this; }
  Bytes& f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    // The float's bit pattern, copied unchanged, is written as a four-byte integer.
    return i32(static_cast<int32_t>(bits));
  }
  Bytes& text(const std::string& t) { s += t; s += '\0'; return *this; }
};
