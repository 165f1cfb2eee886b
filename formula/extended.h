#pragma once
// The 80-bit extended real of the document files, held as long double in memory.
#include <array>
#include <cstdint>

using Extended = long double;

// The value that stands for "no value" everywhere (computed in extended precision,
// so its 10 bytes are 58 E7 1B A6 2C 69 4D 92 4B 41).
inline constexpr Extended NoValue = 1e100L;

using ExtendedBytes = std::array<std::uint8_t, 10>;

// Portable conversion between long double and the 10-byte little-endian form:
// 64-bit significand with explicit integer bit, 15-bit exponent biased by 16383, sign.
ExtendedBytes ExtendedToBytes(Extended value);
Extended ExtendedFromBytes(const ExtendedBytes& bytes);
Extended ExtendedFromBytes(const std::uint8_t* bytes);
