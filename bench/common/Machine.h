// Machine: the line that says where a benchmark ran.
#pragma once

#include <string>

namespace vorlix::bench {

// Prints the processor, the cores, the kernel, the file system of `root` and
// the load on one line.
void PrintMachine(const std::string& root);

}  // namespace vorlix::bench
