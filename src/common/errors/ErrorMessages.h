// ErrorMessage: the message text of every known error code.
#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

// "Undefined error" for a code not in the table.
std::string ErrorMessage(std::uint16_t code);

}  // namespace vorlix
