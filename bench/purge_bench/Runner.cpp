// Runner: a request and its result each travel whole, as their bytes.
#include "purge_bench/Runner.h"

#include <string>
#include <string_view>

#include "common/Fatal.h"
#include "common/Wire.h"

namespace vorlix::purgebench {
namespace {

// The bytes of a plain struct.
template <typename Plain>
std::string BytesOf(const Plain& value) {
  std::string bytes;
  bench::PutPlain(bytes, value);
  return bytes;
}

// The plain struct in `bytes`; the benchmark ends when they do not hold one.
template <typename Plain>
Plain FromBytes(const std::string& bytes) {
  Plain value{};
  std::string_view in = bytes;
  if (!bench::TakePlain(in, value)) bench::Fatal("runner process");
  return value;
}

}  // namespace

Runner::Runner(const Options& opt)
    : process_([&opt](const std::string& request) { return BytesOf(RunContender(opt, FromBytes<Request>(request))); }) {}

RunResult Runner::Run(const Request& req) {
  RunResult r = FromBytes<RunResult>(process_.Ask(BytesOf(req)));
  r.problem[sizeof r.problem - 1] = 0;
  return r;
}

}  // namespace vorlix::purgebench
