#pragma once
// References between rows and arrays of them.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Object identifier of a stored row: positive, from one sequence for the whole
// database, never reused. 0 is the null reference.
using oid_t = int32_t;

template <class T>
class dbReference {
 public:
  constexpr dbReference() = default;
  constexpr explicit dbReference(oid_t oid) : oid_(oid) {}

  constexpr oid_t getOid() const { return oid_; }
  constexpr bool isNull() const { return oid_ == 0; }
  constexpr void clear() { oid_ = 0; }

  friend constexpr bool operator==(dbReference a, dbReference b) { return a.oid_ == b.oid_; }

 private:
  oid_t oid_ = 0;
};

// An ordered array field (of references, or of bytes for raw data).
template <class T>
class dbArray {
 public:
  dbArray() = default;
  dbArray(const T* items, std::size_t n) : items_(items, items + n) {}

  std::size_t length() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](std::size_t i) const { return items_.at(i); }
  T& operator[](std::size_t i) { return items_.at(i); }
  const T* get() const { return items_.data(); }

  void append(const T& item) { items_.push_back(item); }
  // Inserts before position pos (pos == length() appends).
  void insert(const T& item, std::size_t pos) { items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), item); }
  void remove(std::size_t pos) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(pos)); }
  void resize(std::size_t n) { items_.resize(n); }
  void clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  const std::vector<T>& items() const { return items_; }
  std::vector<T>& items() { return items_; }

  friend bool operator==(const dbArray& a, const dbArray& b) { return a.items_ == b.items_; }

 private:
  std::vector<T> items_;
};
