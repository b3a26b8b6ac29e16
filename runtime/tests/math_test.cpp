// The math library against the host's long double functions. A table of
// arguments per function (edge cases: zeros of both signs, subnormals, the
// largest finite values, infinities, NaNs, values near multiples of pi/2,
// pow's special cases; then random ones from a fixed seed) is written into
// a C program as bit patterns; zarn compiles it, qlrun runs it, and it
// prints each result's bits and errno. Each result must be within one unit
// in the last place of the host's x87 long double value (the exact
// functions bit for bit equal to the host's), and errno must be what C89
// asks: EDOM for a domain error, ERANGE for overflow or underflow to zero,
// 0 otherwise. The largest error of each function is printed.
// QL_MATH_ARGS=n sets the number of random arguments per function (default
// 2000).
#include <gtest/gtest.h>
#include <run_tool.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// errno numbers as the tested libc defines them; they are compared with the two digits the
// generated program prints, not with the host's EDOM and ERANGE.
const int ql_edom = 33, ql_erange = 34;

// Copies the 8 bytes of d so the pattern is read without any numeric conversion; from_bits is the
// reverse.
uint64_t bits_of(double d) {
    uint64_t b;
    std::memcpy(&b, &d, 8);
    return b;
}
double from_bits(uint64_t b) {
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}

// Decides how arguments are built and how the call is written into the program: f(x), f(x, y),
// ldexp with y as the int, frexp printing the exponent as a second value, and modf printing two
// lines.
enum shape { unary, binary, with_int, split_exp, split_int };

// Non-exact functions use ref1 or ref2 in long double; exact unary ones use exact1, fmod uses
// std::fmod, and the ldexp, frexp and modf references are computed in the test itself.
struct function_case {
    const char *name;
    shape form;
    bool exact;                                     // bit for bit
    long double (*ref1)(long double);
    long double (*ref2)(long double, long double);
    double (*exact1)(double);                      // the exact ones in double
};

long double ref_fabs(long double x) { return fabsl(x); }
// Exact references are computed in double, so no long double rounding lies between them and the
// expected bits.
double sqrt_d(double x) { return std::sqrt(x); }
double ceil_d(double x) { return std::ceil(x); }
double floor_d(double x) { return std::floor(x); }
double fabs_d(double x) { return std::fabs(x); }

// Order matters: entry f gets args[f], table a<f> in the program and the f-th block of output
// lines.
const function_case functions[] = {
    {"acos", unary, false, acosl, nullptr, nullptr},
    {"asin", unary, false, asinl, nullptr, nullptr},
    {"atan", unary, false, atanl, nullptr, nullptr},
    {"cos", unary, false, cosl, nullptr, nullptr},
    {"sin", unary, false, sinl, nullptr, nullptr},
    {"tan", unary, false, tanl, nullptr, nullptr},
    {"cosh", unary, false, coshl, nullptr, nullptr},
    {"sinh", unary, false, sinhl, nullptr, nullptr},
    {"tanh", unary, false, tanhl, nullptr, nullptr},
    {"exp", unary, false, expl, nullptr, nullptr},
    {"log", unary, false, logl, nullptr, nullptr},
    {"log10", unary, false, log10l, nullptr, nullptr},
    {"sqrt", unary, true, sqrtl, nullptr, sqrt_d},
    {"ceil", unary, true, ceill, nullptr, ceil_d},
    {"floor", unary, true, floorl, nullptr, floor_d},
    {"fabs", unary, true, ref_fabs, nullptr, fabs_d},
    {"atan2", binary, false, nullptr, atan2l, nullptr},
    {"pow", binary, false, nullptr, powl, nullptr},
    {"fmod", binary, true, nullptr, fmodl, nullptr},
    {"ldexp", with_int, true, nullptr, nullptr, nullptr},
    {"frexp", split_exp, true, nullptr, nullptr, nullptr},
    {"modf", split_int, true, nullptr, nullptr, nullptr},
};

// y is 0 for one-argument functions and holds the integer exponent for ldexp.
struct arg_pair {
    double x, y;
};

const double inf = HUGE_VAL;
// Every larger double is an even integer, so this is the largest odd one, where a negative x still
// gives pow a negative result.
const double big_odd = 9007199254740991.0;     // 2^53 - 1

// Values every function meets.
std::vector<double> edge_values() {
    // from_bits(1) and from_bits(0x000FFFFFFFFFFFFF) are the smallest and largest subnormals.
    std::vector<double> v{0.0, 1.0, 0.5, 2.0, 3.0, 10.0, 0.1, 1e-300, 1e300, DBL_MAX, DBL_MIN,
                          from_bits(1), from_bits(0x000FFFFFFFFFFFFFull), inf, NAN, 0.75, 1.5,
                          1.0000000000000002, 0.99999999999999989, 709.78, 710.5, 745.2, -745.0,
                          20.0, 40.0, 100.0, 1e22, 1e-8, 3.0e-20, 5e15, big_odd, 0.3, 0.6, 25.0};
    // near multiples of pi/2, and the double nearest to one (2^797 times
    // an odd number close to a multiple of pi/2)
    for (double k : {1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 100.0, 1e3, 1e5, 1e6, 1e9, 6.0e15})
        v.push_back(double(k * 1.57079632679489661923132169163975144L));
    v.push_back(std::ldexp(6381956970095103.0, 797));
    v.push_back(std::ldexp(5060291772920733.0, 951));
    // n is taken before the loop so only the original values are negated; reading v.size() on each
    // pass would never stop.
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
    // neighbours of the multiples of pi/2
    for (double k : {1.0, 2.0, 3.0, 10.0}) {
        // The product is rounded to double from long double; nextafter towards 0 and towards 10 *
        // a, which has the same sign and a larger magnitude, gives the neighbour on each side.
        double a = double(k * 1.57079632679489661923132169163975144L);
        v.push_back(std::nextafter(a, 0.0));
        v.push_back(std::nextafter(a, 10.0 * a));
    }
    return v;
}

// Random arguments: any bit pattern, and values in the range that matters
// for the function.
std::vector<double> random_values(const std::string &name, int count, std::mt19937_64 &rng) {
    // The index modulo 4 picks the kind: 0 is any bit pattern, 1 a random sign times a value below
    // 2^39 scaled down as far as 2^-40, 2 and 3 uniform in [lo, hi), so half the values fall in
    // the function's range.
    std::vector<double> v;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double lo = -20, hi = 20;
    if (name == "acos" || name == "asin") lo = -1, hi = 1;
    if (name == "exp" || name == "cosh" || name == "sinh") lo = -750, hi = 750;
    if (name == "log" || name == "log10" || name == "sqrt") lo = 0, hi = 4;
    if (name == "tanh") lo = -25, hi = 25;
    for (int i = 0; i < count; ++i) {
        switch (i % 4) {
        case 0: {
            double d = from_bits(rng());
            // NaN patterns are replaced so NaN arguments come only from the edge values.
            if (std::isnan(d)) d = 1.0 / 3;
            v.push_back(d);
            break;
        }
        case 1: v.push_back(std::ldexp(unit(rng), int(rng() % 80) - 40) * (rng() & 1 ? 1 : -1)); break;
        default: v.push_back(lo + (hi - lo) * unit(rng)); break;
        }
    }
    return v;
}

std::vector<arg_pair> pairs_for(const std::string &name, int count, std::mt19937_64 &rng) {
    std::vector<arg_pair> v;
    // All 19 special values are paired with each other, giving 361 pairs before the random ones.
    std::vector<double> special{0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2.0, -2.0, 3.0, -3.0, inf, -inf, NAN,
                                big_odd, -big_odd, 1e300, -1e300, from_bits(1), 0.1};
    for (double x : special)
        for (double y : special) v.push_back({x, y});
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < count; ++i) {
        double x, y;
        switch (i % 5) {
        case 0:
            x = from_bits(rng());
            y = from_bits(rng());
            break;
        case 1:
            x = 0.5 + 1.5 * unit(rng);
            y = -1100 + 2200 * unit(rng);
            break;
        case 2:   // x near 1, large y: results over the whole range
            x = 1 + (unit(rng) - 0.5) * 1e-6;
            y = (unit(rng) - 0.5) * 1.4e9;
            break;
        case 3:   // negative x and integer y
            x = -(0.1 + 10 * unit(rng));
            y = std::floor((unit(rng) - 0.5) * 600);
            break;
        default:
            x = std::ldexp(unit(rng), int(rng() % 2100) - 1070);
            y = std::ldexp(unit(rng), int(rng() % 40) - 10) * (rng() & 1 ? 1 : -1);
            break;
        }
        if (name != "pow") {
            // atan2 and fmod: any signs and exponents
            x = std::ldexp(unit(rng) * (rng() & 1 ? 1 : -1), int(rng() % 400) - 200);
            y = std::ldexp(unit(rng) * (rng() & 1 ? 1 : -1), int(rng() % 400) - 200);
            // The mask clears the sign bit and the lowest exponent bit, so the exponent field is
            // at most 0x7FE and y is positive and finite.
            if (i % 3 == 0) y = from_bits(rng() & 0x7FEFFFFFFFFFFFFFull);
        }
        // NaN from random bits is replaced so NaN pairs come only from the special values.
        if (std::isnan(x)) x = 3.0;
        if (std::isnan(y)) y = 0.25;
        v.push_back({x, y});
    }
    // results near the ends of the double range
    v.push_back({2.0, 1023.0});
    // 2^1023 is finite and 2^1024 overflows; 2^-1074 is the smallest subnormal and 2^-1075 lies
    // exactly halfway between it and zero; (-2)^1025 overflows to negative infinity.
    v.push_back({2.0, 1024.0});
    v.push_back({2.0, -1074.0});
    v.push_back({2.0, -1075.0});
    v.push_back({10.0, 308.0});
    v.push_back({10.0, -323.0});
    v.push_back({-2.0, 1025.0});
    return v;
}

// The high 32 bits go first; the program's arg() puts p[0] in the first unsigned long of the
// union, so on the target the first word of a double holds its high half.
std::string hex_pair(double d) {
    char b[32];
    uint64_t u = bits_of(d);
    std::snprintf(b, sizeof b, "0x%08lXUL,0x%08lXUL", (unsigned long)(u >> 32), (unsigned long)(u & 0xFFFFFFFFu));
    return b;
}

// The program: one table and one loop per function; every call prints its
// result's bits, errno and (frexp, modf) the second result.
std::string program(const std::vector<std::vector<arg_pair>> &args) {
    // The generated helpers buffer output in 2048 bytes sent to descriptor 1 by _write. out reads
    // errno before printing anything, then writes the result as 16 hex digits, errno as two
    // decimal digits (values 0 to 99) and extra as 8 hex digits. Each pair takes four longs, x's
    // two words then y's, matching the table rows written below.
    std::ostringstream s;
    s << "#include <math.h>\n#include <errno.h>\n"
         "long _write(long fd, const void *buf, unsigned long n);\n"
         "typedef union { double d; unsigned long w[2]; } dbits;\n"
         "static char buf[2048];\nstatic int used;\n"
         "static void flush(void) { _write(1L, buf, (unsigned long)used); used = 0; }\n"
         "static void put(int c) { buf[used++] = (char)c; if (used == 2048) flush(); }\n"
         "static void hex(unsigned long v) { int i; for (i = 28; i >= 0; i -= 4) "
         "put(\"0123456789ABCDEF\"[(v >> i) & 15]); }\n"
         "static void out(double r, long extra) { dbits u; long e = errno; u.d = r; hex(u.w[0]); hex(u.w[1]);\n"
         "  put(' '); put((int)('0' + e / 10)); put((int)('0' + e % 10)); put(' '); hex((unsigned long)extra); put('\\n'); }\n"
         "static double arg(const unsigned long *p) { dbits u; u.w[0] = p[0]; u.w[1] = p[1]; return u.d; }\n"
         "typedef double (*f1)(double);\ntypedef double (*f2)(double, double);\n"
         "static void run1(f1 f, const unsigned long *a, int n) { int i; for (i = 0; i < n; ++i) "
         "{ double x = arg(a + 4 * i); errno = 0; out(f(x), 0L); } }\n"
         "static void run2(f2 f, const unsigned long *a, int n) { int i; for (i = 0; i < n; ++i) "
         "{ double x = arg(a + 4 * i), y = arg(a + 4 * i + 2); errno = 0; out(f(x, y), 0L); } }\n";
    for (size_t f = 0; f < args.size(); ++f) {
        s << "static const unsigned long a" << f << "[] = {\n";
        for (const arg_pair &p : args[f]) s << hex_pair(p.x) << "," << hex_pair(p.y) << ",\n";
        s << "};\n";
    }
    // e and ip receive frexp's exponent and modf's integer part.
    s << "int main(void)\n{\n    int i, e;\n    double ip;\n";
    for (size_t f = 0; f < args.size(); ++f) {
        const function_case &fc = functions[f];
        std::string a = "a" + std::to_string(f), n = std::to_string(args[f].size());
        switch (fc.form) {
        case unary: s << "    run1(" << fc.name << ", " << a << ", " << n << ");\n"; break;
        case binary: s << "    run2(" << fc.name << ", " << a << ", " << n << ");\n"; break;
        case with_int:
            // The exponent travels as a double and is converted back with (int) in the program.
            s << "    for (i = 0; i < " << n << "; ++i) { errno = 0; out(ldexp(arg(" << a << " + 4 * i), "
              << "(int)arg(" << a << " + 4 * i + 2)), 0L); }\n";
            break;
        case split_exp:
            s << "    for (i = 0; i < " << n << "; ++i) { errno = 0; e = 0; ip = frexp(arg(" << a
              << " + 4 * i), &e); out(ip, (long)e); }\n";
            break;
        case split_int:
            // modf gives two lines per argument, the fraction first, with errno cleared before
            // each.
            s << "    for (i = 0; i < " << n << "; ++i) { dbits u; errno = 0; u.d = modf(arg(" << a
              << " + 4 * i), &ip); out(u.d, 0L); errno = 0; out(ip, 0L); }\n";
            break;
        }
    }
    // put only writes when the buffer fills, so this final flush sends the rest.
    s << "    flush();\n    return 0;\n}\n";
    return s.str();
}

// The error of r against the exact value v, in units in the last place of
// the double nearest to v.
double ulp_error(double r, long double v) {
    // frexp puts near at m * 2^e with m in [0.5, 1), so one ulp is 2^(e - 53), floored at 2^-1074
    // for subnormals; zero takes DBL_MIN's exponent, giving 2^-1074. For v = 1.5, e = 1 and the
    // ulp is 2^-52. The difference is taken in long double, so the error counts the reference's
    // digits beyond double.
    double near = double(v);
    int e;
    std::frexp(near == 0 ? DBL_MIN : near, &e);
    long double ulp = std::ldexp(1.0L, std::max(e - 53, -1074));
    return double(fabsl((long double)r - v) / ulp);
}

// One output line: the result, errno, and the extra value sign-extended from 32 bits.
struct parsed {
    double r;
    int err;
    long extra;
};

TEST(Math, AccuracyAndErrno) {
    // Missing tools or a missing library skip the test rather than fail it.
    for (const char *p : {"zarn", "qlrun", "vonk", "tesk", "lunk", "pelk"})
        if (!qltest::file_exists(qltest::bin(p))) GTEST_SKIP() << p << " is not built yet";
    if (!qltest::file_exists(std::string(QL_RUNTIME_DIR) + "/lib/libc.a")) GTEST_SKIP() << "no libc.a";
    int count = 2000;
    // A non-numeric value makes atoi give 0, leaving only the fixed arguments.
    if (const char *c = std::getenv("QL_MATH_ARGS")) count = std::atoi(c);
    // A fixed seed makes the arguments, and so any failure, the same on every run.
    std::mt19937_64 rng(20261214);
    std::vector<std::vector<arg_pair>> args;
    std::vector<double> edges = edge_values();
    for (const function_case &fc : functions) {
        std::vector<arg_pair> a;
        if (fc.form == binary) {
            a = pairs_for(fc.name, count, rng);
        } else if (fc.form == with_int) {
            for (double x : edges)
                for (double n : {0.0, 1.0, -1.0, 1023.0, -1074.0, -1022.0, 2000.0, -2000.0, 53.0})
                    if (!std::isnan(x) || n == 0) a.push_back({x, n});
            for (double x : random_values(fc.name, count, rng))
                a.push_back({x, double(int(rng() % 2200) - 1100)});
        } else {
            for (double x : edges) a.push_back({x, 0});
            for (double x : random_values(fc.name, count, rng)) a.push_back({x, 0});
        }
        args.push_back(a);
    }
    qltest::temp_dir dir;
    qltest::write_file(dir / "mathtab.c", program(args));
    qltest::run_options opt;
    opt.cwd = dir.path;
    // VONKPATH is the directory holding zarn, cut at its last slash.
    opt.env = {std::string("QLLIB=") + QL_RUNTIME_DIR + "/lib/", "VONKPATH=" + qltest::bin("zarn").substr(0, qltest::bin("zarn").rfind('/'))};
    opt.timeout_seconds = 300;
    auto cc = qltest::run({qltest::bin("zarn"), "-I", std::string(QL_RUNTIME_DIR) + "/include", "-o", "mathtab",
                           "mathtab.c", "-lm"}, opt);
    ASSERT_EQ(cc.status, 0) << cc.out << cc.err;
    auto run = qltest::run({qltest::bin("qlrun"), "-i", "-l", "4000000000", dir / "mathtab"}, opt);
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::printf("math: %s", run.err.c_str());

    for (size_t f = 0; f < args.size(); ++f) {
        const function_case &fc = functions[f];
        double worst = 0;
        for (const arg_pair &p : args[f]) {
            parsed got[2];
            // modf wrote two lines per argument; the reads must follow the program's order
            // exactly.
            int results = fc.form == split_int ? 2 : 1;
            for (int k = 0; k < results; ++k) {
                std::string line;
                ASSERT_TRUE(std::getline(lines, line)) << "output ends early at " << fc.name;
                unsigned long long b;
                unsigned int ex;
                // ex is read as unsigned and converted to int, so a negative frexp exponent
                // printed as FFFFFFFF comes back as -1.
                ASSERT_EQ(std::sscanf(line.c_str(), "%16llx %d %x", &b, &got[k].err, &ex), 3) << line;
                got[k].r = from_bits(b);
                got[k].extra = long(int(ex));
            }
            const double x = p.x, y = p.y;
            char what[128];
            std::snprintf(what, sizeof what, "%s(%a, %a)", fc.name, x, y);
            long double want;
            int want_errno = 0;
            double want_extra = 0;
            switch (fc.form) {
            case unary: want = fc.exact ? fc.exact1(x) : fc.ref1(x); break;
            // fmod is the only exact two-argument function in the table.
            case binary: want = fc.exact ? std::fmod(x, y) : fc.ref2(x, y); break;
            case with_int: want = std::ldexp(x, int(y)); break;
            case split_exp: {
                int e;
                want = std::frexp(x, &e);
                want_extra = e;
                break;
            }
            default: {
                double ip;
                want = std::modf(x, &ip);
                want_extra = ip;
                break;
            }
            }
            const double near = double(want);
            // With a NaN argument no errno rule applies, so 0 is expected.
            bool nan_in = std::isnan(x) || (fc.form == binary && std::isnan(y));
            if (!nan_in) {
                // A NaN from non-NaN arguments is a domain error; an infinity counts as a range
                // error only when every argument is finite.
                if (std::isnan(near)) want_errno = ql_edom;
                else if (std::isinf(near) && std::isfinite(x) && (fc.form != binary || std::isfinite(y)))
                    want_errno = ql_erange;
                std::string n = fc.name;
                // an exact result that is not zero, also where the long
                // double underflows too
                bool nonzero = want != 0 || (n == "exp" && std::isfinite(x)) ||
                               (n == "ldexp" && x != 0 && std::isfinite(x)) ||
                               (n == "pow" && x != 0 && std::isfinite(x) && std::isfinite(y)) ||
                               (n == "atan2" && x != 0 && std::isfinite(x) && std::isfinite(y));
                // The exact result is nonzero but rounds to zero in double, which is underflow:
                // ERANGE.
                if (near == 0 && nonzero) want_errno = ql_erange;
                // pow(0, -1) gives infinity and would be ERANGE by the rule above; this overrides
                // it with EDOM.
                if (n == "pow" && x == 0 && y < 0) want_errno = ql_edom;
                if ((n == "log" || n == "log10") && x == 0) want_errno = ql_erange;
            }
            EXPECT_EQ(got[0].err, want_errno) << what;
            // Any NaN passes; sign and payload are not compared.
            if (std::isnan(near)) {
                EXPECT_TRUE(std::isnan(got[0].r)) << what << " gave " << got[0].r;
            } else if (fc.exact || std::isinf(near) || near == 0 || std::isinf(x) || (fc.form == binary && std::isinf(y))) {
                EXPECT_EQ(bits_of(got[0].r), bits_of(near)) << what << " gave " << got[0].r << ", want " << near;
            } else {
                // Only the ulp-checked results feed worst, which the summary line prints.
                double err = ulp_error(got[0].r, want);
                worst = std::max(worst, err);
                // The error must be strictly below one ulp of the long double value.
                EXPECT_LT(err, 1.0) << what << " gave " << got[0].r << ", want " << (double)want;
            }
            if (fc.form == split_exp) {
                EXPECT_EQ(got[0].extra, long(want_extra)) << what;
            }
            if (fc.form == split_int) {
                // modf of a NaN gives a NaN integer part, which is checked only for being NaN.
                if (std::isnan(want_extra)) {
                    EXPECT_TRUE(std::isnan(got[1].r)) << what;
                } else {
                    EXPECT_EQ(bits_of(got[1].r), bits_of(want_extra)) << what << " integer part";
                }
            }
        }
        std::printf("%-6s %5zu arguments, largest error %.3f ulp\n", fc.name, args[f].size(), worst);
    }
}

} // namespace
