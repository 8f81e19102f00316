// Wire: requests and results put into bytes and taken out again, for the
// runner process's socket. Both ends are the same program, so plain values
// travel as their bytes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace vorlix::bench {

// Appends the bytes of a plain value to `out`.
template <typename Plain>
void PutPlain(std::string& out, const Plain& value) {
  static_assert(std::is_trivially_copyable_v<Plain>);
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Takes a plain value from the front of `in`; false when `in` is too short.
template <typename Plain>
bool TakePlain(std::string_view& in, Plain& value) {
  static_assert(std::is_trivially_copyable_v<Plain>);
  if (in.size() < sizeof value) return false;
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return true;
}

// Appends a string to `out`: its length, then its bytes.
void PutString(std::string& out, const std::string& s);
// Takes a string put by PutString from the front of `in`; false when cut short.
bool TakeString(std::string_view& in, std::string& s);

}  // namespace vorlix::bench
