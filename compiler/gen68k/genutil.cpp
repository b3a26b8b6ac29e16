// The target's floating formats and the pool of floating constants. The
// compiler keeps every floating value as a host double; here it becomes the
// bit pattern of IEEE single or double precision, or of the 68881 extended
// format used for a 12-byte long double, rounded to nearest with ties to
// even, with subnormals, signed zeros and infinities. The conversions work
// on the exact significand and exponent of the value (frexp and ldexp are
// exact), not on the host's own narrowing.
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "gen68k.h"

namespace vonk {

namespace {

// A finite non-zero double as M * 2^(e - 53) with 2^52 <= M < 2^53.
struct exact_value {
    uint64_t significand;
    int exponent;
};

exact_value decompose(double magnitude)
{
    int e = 0;
    double f = std::frexp(magnitude, &e);   // magnitude = f * 2^e, 0.5 <= f < 1
    return {static_cast<uint64_t>(std::ldexp(f, 53)), e};
}

// m shifted right by shift bits, rounded to nearest, ties to even.
uint64_t shift_round_even(uint64_t m, int shift)
{
    if (shift <= 0)
        return m;
    if (shift > 63)
        return 0;   // below half of the smallest step (m < 2^53 < 2^63)
    uint64_t kept = m >> shift;
    uint64_t rest = m & ((uint64_t{1} << shift) - 1);
    uint64_t half = uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1)))
        ++kept;
    return kept;
}

// The sign, biased exponent and fraction of a binary format with the given
// fraction width, exponent bias and largest finite biased exponent; an
// infinity (exponent all ones, fraction 0) when the value is too large.
struct ieee_parts {
    uint64_t fraction;
    uint32_t biased;
};

ieee_parts to_binary(double magnitude, int fraction_bits, int bias, uint32_t max_biased)
{
    const uint32_t infinity_exponent = max_biased + 1;
    if (magnitude == 0)
        return {0, 0};
    if (std::isinf(magnitude))
        return {0, infinity_exponent};
    exact_value v = decompose(magnitude);
    // The value is 0.1xxx * 2^e, so its unbiased exponent is e - 1. The
    // step of the result is 2^q: fraction_bits below the leading bit for a
    // normal number, the fixed subnormal step otherwise.
    const int min_step = 1 - bias - fraction_bits;
    int q = v.exponent - 1 - fraction_bits;
    if (q < min_step)
        q = min_step;
    uint64_t s = shift_round_even(v.significand, q - (v.exponent - 53));
    const uint64_t implicit = uint64_t{1} << fraction_bits;
    if (s >= implicit << 1) {   // rounding carried into a new leading bit
        s >>= 1;
        ++q;
    }
    if (s < implicit)           // subnormal (or rounded to zero)
        return {s, 0};
    int64_t biased = static_cast<int64_t>(q) + fraction_bits + bias;
    if (biased > static_cast<int64_t>(max_biased))
        return {0, infinity_exponent};
    return {s & (implicit - 1), static_cast<uint32_t>(biased)};
}

// One binary search by value per floating type would degrade into a list
// for constants in order; the pool is hashed by the exact bit pattern of the
// host double instead (so -0.0 and 0.0 are different constants).
struct float_pool {
    std::unordered_map<uint64_t, int32_t> labels[3];
};
float_pool pool;

uint64_t host_bits(double value)
{
    uint64_t bits;
    static_assert(sizeof bits == sizeof value, "a host double is 64 bits");
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

uint32_t to_ieee_single(double x)
{
    uint32_t sign = std::signbit(x) ? 0x80000000u : 0;
    if (std::isnan(x))
        return sign | 0x7FC00000u;
    ieee_parts p = to_binary(std::fabs(x), 23, 127, 254);
    return sign | (p.biased << 23) | static_cast<uint32_t>(p.fraction);
}

void to_ieee_double(double x, uint32_t words[2])
{
    uint32_t sign = std::signbit(x) ? 0x80000000u : 0;
    if (std::isnan(x)) {
        words[0] = sign | 0x7FF80000u;
        words[1] = 0;
        return;
    }
    ieee_parts p = to_binary(std::fabs(x), 52, 1023, 2046);
    words[0] = sign | (p.biased << 20) | static_cast<uint32_t>(p.fraction >> 32);
    words[1] = static_cast<uint32_t>(p.fraction & 0xFFFFFFFFu);
}

// The 68881 extended layout: sign and 15-bit exponent (bias 16383) in the
// top half of the first word, 16 zero bits, then a 64-bit significand whose
// leading bit is the explicit integer bit. Every host double is exact in it.
void to_long_double_words(double x, uint32_t words[3])
{
    uint32_t sign = std::signbit(x) ? 0x80000000u : 0;
    uint32_t exponent = 0;
    uint64_t significand = 0;
    double m = std::fabs(x);
    if (std::isnan(x)) {
        exponent = 0x7FFF;
        significand = uint64_t{0xC} << 60;
    } else if (std::isinf(x)) {
        exponent = 0x7FFF;
    } else if (m != 0) {
        exact_value v = decompose(m);
        exponent = static_cast<uint32_t>(v.exponent - 1 + 16383);
        significand = v.significand << 11;
    }
    words[0] = sign | (exponent << 16);
    words[1] = static_cast<uint32_t>(significand >> 32);
    words[2] = static_cast<uint32_t>(significand & 0xFFFFFFFFu);
}

// The label of the constant in the pool of its type; a new constant is
// written at once into the constant section under its own label.
int32_t pooled_float_constant(double value, type_desc *type)
{
    if (!type || !is_floating(type))
        fatal_error("genutil", "pooled_float_constant", "floating type expected, kind %d",
                    type ? static_cast<int>(type->kind) : -1);
    int which = type->kind - ty_float;
    if (type->kind == ty_ldouble && type->size != 12)
        which = ty_double - ty_float;
    auto [it, added] = pool.labels[which].try_emplace(host_bits(value), 0);
    if (!added)
        return it->second;
    it->second = static_cast<int32_t>(next_label());
    const output_ops &out = output();
    out.out_const_section(type_align(type));
    out.out_local_label(static_cast<uint32_t>(it->second));
    if (which == 0)
        out.out_float(value);
    else if (which == 1)
        out.out_double(value);
    else
        out.out_long_double(value);
    end_output_line();
    return it->second;
}

// Forgets the constants of the previous translation unit.
void reset_float_pool()
{
    for (auto &labels : pool.labels)
        labels.clear();
}

// The target bytes of a floating value of the type, most significant first.
void float_bytes(double value, type_desc *type, unsigned char *bytes)
{
    uint32_t words[3] = {0, 0, 0};
    int count = 2;
    if (type->size == 4) {
        words[0] = to_ieee_single(value);
        count = 1;
    } else if (type->size == 12) {
        to_long_double_words(value, words);
        count = 3;
    } else {
        to_ieee_double(value, words);
    }
    for (int i = 0; i < count; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<unsigned char>(words[i] >> (24 - 8 * b));
}

} // namespace vonk
