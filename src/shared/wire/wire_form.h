#pragma once
// A record's wire form is written down once, as a list of its fields in wire
// order applied to an "io": the writer below appends each field, the reader
// takes it back, so writer order and reader order cannot drift apart.
//
//   constexpr auto contactForm = [](auto& io, auto& r) { io(r.tel); io(r.name); };
//
// Field encodings: a text is its Big5 bytes and one NUL, integers are
// little-endian, a real is its 4 IEEE bytes, a date is its stamp (-1 null), a
// reference is the oid (0 null). Overloads are exact, so a field of a type
// the wire has no encoding for does not compile.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "db/datetime.h"
#include "db/reference.h"
#include "shared/protocol/connection.h"

// A field that must never reach a log (a password): io(secret(r.password)).
template <class T> struct Secret {
  T& value;
};
template <class T> Secret<T> secret(T& value) { return {value}; }

class WireWriter {
 public:
  explicit WireWriter(WWWconnection& con) : con_(con) {}
  void operator()(const std::string& text) { con_.writeString(std::string_view(text)); }
  void operator()(int32_t value) { con_.writeInt32(value); }
  void operator()(int16_t value) { con_.writeInt16(value); }
  void operator()(uint8_t value) { con_.writeUInt8(value); }
  void operator()(float value) { con_.writeFloat(value); }
  void operator()(dbDateTime date) { con_.writeInt32(date.stamp); }
  template <class T> void operator()(dbReference<T> ref) { con_.writeInt32(ref.getOid()); }
  template <class T> void operator()(Secret<T> field) { (*this)(field.value); }

 private:
  WWWconnection& con_;
};

// Every read stays inside the message; past its end the connection raises
// dbException (code 0).
class WireReader {
 public:
  explicit WireReader(WWWconnection& con) : con_(con) {}
  // The text is copied out of the message, so it outlives the next message.
  void operator()(std::string& text) { text = con_.readString(); }
  void operator()(int32_t& value) { value = con_.readInt32(); }
  void operator()(int16_t& value) { value = con_.readInt16(); }
  void operator()(uint8_t& value) { value = con_.readUInt8(); }
  void operator()(float& value) { value = con_.readFloat(); }
  void operator()(dbDateTime& date) { date = dbDateTime(con_.readInt32()); }
  template <class T> void operator()(dbReference<T>& ref) { ref = dbReference<T>(con_.readInt32()); }
  // Nothing from a secret on is kept by a log of the request.
  template <class T> void operator()(Secret<T> field) {
    con_.keepRestOutOfLog();
    (*this)(field.value);
  }

 private:
  WWWconnection& con_;
};

template <class Form, class R> void writeForm(Form form, const R& record, WWWconnection& con) {
  WireWriter writer(con);
  form(writer, record);
}

// Reads into a copy, so a message that ends inside the record changes
// nothing; fields that are not in the form keep their values.
template <class Form, class R> void readForm(Form form, R& record, WWWconnection& con) {
  R copy = record;
  WireReader reader(con);
  form(reader, copy);
  record = std::move(copy);
}
