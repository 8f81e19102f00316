// ProgramEnd: the exception by which every end of the program that is not the
// normal return (a halt report, a refusal, Esc) unwinds to main. main runs the
// exit chain and returns the status.
#pragma once

namespace vorlix {

struct ProgramEnd {
  int status;  // the exit status; the system keeps its low 8 bits
};

}  // namespace vorlix
