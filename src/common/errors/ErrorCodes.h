// ErrorCodes: the codes of the error table that the program sets or tests
// by name (the table itself, with every code's message, is ErrorMessages).
#pragma once

#include <cstdint>

namespace vorlix::error_code {

inline constexpr std::uint16_t None = 0;
// Operating-system codes.
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t InvalidHandle = 6;
inline constexpr std::uint16_t NotEnoughMemory = 8;
inline constexpr std::uint16_t WriteProtected = 19;
inline constexpr std::uint16_t GeneralFailure = 31;
inline constexpr std::uint16_t SharingViolation = 32;
// Toolkit codes.
inline constexpr std::uint16_t BeyondRange = 212;         // "Request beyond range"
inline constexpr std::uint16_t InsufficientMemory = 217;
inline constexpr std::uint16_t InvalidParameter = 220;

}  // namespace vorlix::error_code
