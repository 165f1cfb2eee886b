/*
 * Converts between long double and the ten stored bytes by arithmetic, with frexp and ldexp, so
 * the byte order and padding of long double in memory play no part. Writing splits a value into
 * sign, exponent and significand and lays them out lowest byte first; reading gathers the same
 * three parts and scales the significand back. The array overload only forwards to the pointer
 * one, which needs ten readable bytes.
 */
#include "formula/extended.h"

#include <cmath>
#include <limits>

ExtendedBytes ExtendedToBytes(Extended value)
{
    ExtendedBytes out{};
    std::uint16_t signExp = std::signbit(value) ? 0x8000 : 0;
    std::uint64_t mantissa = 0;
    if (std::isnan(value)) {
        signExp |= 0x7FFF;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(value)) {
        signExp |= 0x7FFF;
        mantissa = 0x8000000000000000ULL;
    } else if (value != 0) {
        int exp2 = 0;
        Extended frac = std::frexp(std::fabs(value), &exp2); // frac in [0.5, 1)
        // For 1.0 frexp gives 0.5 and exponent 1, so biased is 16383 and the significand becomes
        // 0x8000000000000000.
        int biased = exp2 - 1 + 16383;                       // value = 1.xxx * 2^(exp2-1)
        if (biased <= 0) {
            // Denormal: the significand is shifted right, exponent field 0 (scale 2^-16382).
            frac = std::ldexp(frac, 64 + biased - 1);
            biased = 0;
        } else {
            frac = std::ldexp(frac, 64);
        }
        if (biased >= 0x7FFF) {
            signExp |= 0x7FFF;
            mantissa = 0x8000000000000000ULL;
        } else {
            mantissa = static_cast<std::uint64_t>(frac);
            signExp |= static_cast<std::uint16_t>(biased);
        }
    }
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    out[8] = static_cast<std::uint8_t>(signExp & 0xFF);
    out[9] = static_cast<std::uint8_t>(signExp >> 8);
    return out;
}

Extended ExtendedFromBytes(const std::uint8_t* b)
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | b[i];
    const std::uint16_t signExp = static_cast<std::uint16_t>(b[8] | (b[9] << 8));
    const bool negative = signExp & 0x8000;
    const int exponent = signExp & 0x7FFF;
    Extended value;
    if (exponent == 0x7FFF) {
        // The shift drops the explicit integer bit: a zero fraction means infinity, anything else
        // NaN.
        value = (mantissa << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                                     : std::numeric_limits<Extended>::quiet_NaN();
    } else if (exponent == 0) {
        value = std::ldexp(static_cast<Extended>(mantissa), -16382 - 63);
    } else {
        value = std::ldexp(static_cast<Extended>(mantissa), exponent - 16383 - 63);
    }
    // Applied last, so that a stored negative zero keeps its sign.
    return negative ? -value : value;
}

Extended ExtendedFromBytes(const ExtendedBytes& bytes)
{
    return ExtendedFromBytes(bytes.data());
}
