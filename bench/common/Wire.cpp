// Wire: strings as a length and their bytes.
#include "common/Wire.h"

namespace vorlix::bench {

void PutString(std::string& out, const std::string& s) {
  PutPlain(out, s.size());
  out += s;
}

bool TakeString(std::string_view& in, std::string& s) {
  std::size_t n = 0;
  if (!TakePlain(in, n) || in.size() < n) return false;
  s.assign(in.substr(0, n));
  in.remove_prefix(n);
  return true;
}

}  // namespace vorlix::bench
