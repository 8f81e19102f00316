// Programs: PATH searched as a shell would (absolute folders only), and the
// argument vector.
#include "common/Programs.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace vorlix::bench {

std::string Locate(const std::string& program) {
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::stringstream in(std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin");
  for (std::string d; std::getline(in, d, ':');)
    if (!d.empty() && d[0] == '/' && ::access((d + "/" + program).c_str(), X_OK) == 0) return d + "/" + program;
  return "";
}

std::vector<char*> CArgs(std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (std::string& a : argv) out.push_back(a.data());
  out.push_back(nullptr);
  return out;
}

}  // namespace vorlix::bench
