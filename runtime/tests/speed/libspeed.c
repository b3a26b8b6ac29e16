/* Runs one library operation n times on typical operands, for counting the
 * instructions per call: "qlrun prog op n", op one of none, g (sprintf %g),
 * e (sprintf %.10e), d (sprintf %d), s (strtod), a (atof), q (sscanf %lf). */
#include <stdio.h>
#include <stdlib.h>

static const double values[8] = {3.14159, 2.5e-7, 1234567.0, 0.1, 6.02e23, -42.0, 0.333333333333, 99.5};
static const char *const texts[8] = {"3.14159", "2.5e-7",         "1234567", "0.1",
                                     "6.02e23", "-42",            "0.333333333333", "99.5"};
static const int integers[8] = {0, 7, -123, 45678, 32767, -1, 1000000, 99};

int main(int argc, char **argv)
{
    char buffer[64];
    double sum = 0.0;
    int n = argc > 2 ? atoi(argv[2]) : 0;
    char op = argc > 1 ? argv[1][0] : 'n';
    int i;
    for (i = 0; i < n; ++i) {
        switch (op) {
        case 'g': sprintf(buffer, "%g", values[i & 7]); break;
        case 'e': sprintf(buffer, "%.10e", values[i & 7]); break;
        case 'd': sprintf(buffer, "%d", integers[i & 7]); break;
        case 's': sum += strtod(texts[i & 7], (char **)0); break;
        case 'a': sum += atof(texts[i & 7]); break;
        case 'q': sscanf(texts[i & 7], "%lf", &sum); break;
        default: buffer[0] = (char)i; break;
        }
    }
    return sum < -1e300 || buffer[0] == 1;
}
