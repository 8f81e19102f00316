// SearchErrors: strerror_r and the errno values a directory's open gives.
#include "linux/system/SearchErrors.h"

#include <cerrno>
#include <cstring>

#include "common/errors/ErrorCodes.h"

namespace vorlix {

std::string SystemMessage(int error) {
  char buffer[256];
  // The GNU strerror_r returns its text, in the buffer or a constant one;
  // strerror may share one buffer between threads.
  const char* text = ::strerror_r(error, buffer, sizeof buffer);
  return text != nullptr ? std::string(text) : std::string("Unknown error ") + std::to_string(error);
}

SearchError SearchErrorOf(int error) {
  SearchError failure;
  failure.reason = SystemMessage(error);
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      failure.code = error_code::PathNotFound;
      break;
    case EACCES:
    case EPERM:
      failure.code = error_code::AccessDenied;
      break;
    case EMFILE:
    case ENFILE:
      failure.code = error_code::TooManyOpenFiles;
      break;
    case ENOMEM:
      failure.code = error_code::NotEnoughMemory;
      break;
    default:
      failure.code = error_code::GeneralFailure;
      break;
  }
  return failure;
}

}  // namespace vorlix
