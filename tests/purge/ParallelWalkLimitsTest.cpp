// The parallel walk and what the machine lets it use: the default number
// of jobs, from the processors the process may use.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "memory/MemoryPlatform.h"
#include "purge/PurgeProgram.h"
#include "purge/Runtime.h"

namespace vorlix {
namespace {

TEST(ParallelWalkLimits, TheDefaultJobsFollowTheProcessorsTheProcessMayUse) {
  const unsigned cores = std::thread::hardware_concurrency();
  const int machine = cores == 0 ? 1 : static_cast<int>(std::min(cores, 8u));
  struct Case {
    int processors;  // what the environment tells, 0 nothing
    int jobs;
  };
  const std::vector<Case> cases = {{2, 2}, {1, 1}, {64, PurgeProgram::MaxDefaultJobs}, {0, machine}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.processors);
    MemoryPlatform memory;
    memory.environment.processors = c.processors;
    Runtime rt(memory.Services());
    const PurgeProgram program(rt);
    EXPECT_EQ(program.DefaultJobs(), c.jobs);
  }
}

}  // namespace
}  // namespace vorlix
