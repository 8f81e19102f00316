// Machine: /proc/cpuinfo's model name, uname, statfs and the load average.
#include "common/Machine.h"

#include <sys/statfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace vorlix::bench {

// Asks the system for the figures one by one and prints them in a single printf. The processor
// keeps its "?" when no model name line is found, and the load stays at zeros when getloadavg
// fails.
void PrintMachine(const std::string& root) {
  utsname u{};
  ::uname(&u);
  std::string cpu = "?";
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);)
    if (line.rfind("model name", 0) == 0) {
      // One space follows the colon, so + 2 skips both: "model name : X" gives "X".
      cpu = line.substr(line.find(':') + 2);
      break;
    }
  // Zeroed first, so that a failed statfs falls to "other" below.
  struct statfs fs{};
  ::statfs(root.c_str(), &fs);
  const char* fsName = fs.f_type == 0xEF53       ? "ext4"
                       : fs.f_type == 0x01021994 ? "tmpfs"
                       : fs.f_type == 0x9123683E ? "btrfs"
                       : fs.f_type == 0x58465342 ? "xfs"
                                                 : "other";
  double load[3] = {0, 0, 0};
  ::getloadavg(load, 3);
  std::printf("machine: %s, %ld cores; Linux %s; %s on %s; load %.2f %.2f %.2f\n", cpu.c_str(),
              ::sysconf(_SC_NPROCESSORS_ONLN), u.release, root.c_str(), fsName, load[0], load[1], load[2]);
}

}  // namespace vorlix::bench
