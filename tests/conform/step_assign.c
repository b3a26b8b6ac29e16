/* Compound assignments whose destination is reached through a pointer
   stepped in the same expression (*p++ op= v, *p-- op= v, *++p op= v,
   *--p op= v), for every operator and arithmetic type: the step is made
   once, the right element changes and no other, whether the value of the
   assignment is used or not. One small function a case, so that the
   pointer lives in an address register. Written by
   gen/gen_side_effects.py with the results. */
#include "conform.h"

/* The start value of arr[1]; each expected R is 100 op 3 stored in T: 100/3 = 33, 100%3 = 1,
   100>>3 = 12, 100&3 = 0, and both | and ^ give 103; for float and double the quotient is the
   double 33.333333333333336, converted to T by the check's cast. */
#define INIT 100

/* arr[1] is the element each form lands on; the others must keep 77 */
#define STEPS(N, T, OP, R)                                                               \
    static void steps_##N(int three)                                                     \
    {                                                                                    \
        T arr[4], v;                                                                     \
        register T *p;                                                                   \
        arr[0] = arr[2] = arr[3] = (T)77;                                                \
        arr[1] = (T)INIT; p = arr + 1; *p++ OP 3;                                        \
        CHECK(p == arr + 2 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 1; *p-- OP three;                                    \
        CHECK(p == arr && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);             \
        arr[1] = (T)INIT; p = arr; *++p OP 3;                                            \
        CHECK(p == arr + 1 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 2; *--p OP three;                                    \
        CHECK(p == arr + 1 && arr[1] == (T)(R) && arr[0] == 77 && arr[2] == 77);         \
        arr[1] = (T)INIT; p = arr + 1; v = (*p++ OP three);                              \
        CHECK(p == arr + 2 && v == (T)(R) && arr[1] == (T)(R) && arr[2] == 77);          \
        CHECK(arr[3] == 77);                                                             \
    }

/* Each line defines steps_N through STEPS; the integer types get all ten operators and float and
   double only the four arithmetic ones, 88 cases in all. For the char types 100*3 = 300 and 100<<3
   = 800 are expected reduced modulo 256, giving 44 and 32. Each new case must also be listed in
   cases. */
STEPS(1, signed char, +=, 103)
STEPS(2, signed char, -=, 97)
STEPS(3, signed char, *=, 44)
STEPS(4, signed char, /=, 33)
STEPS(5, signed char, %=, 1)
STEPS(6, signed char, <<=, 32)
STEPS(7, signed char, >>=, 12)
STEPS(8, signed char, &=, 0)
STEPS(9, signed char, |=, 103)
STEPS(10, signed char, ^=, 103)
STEPS(11, unsigned char, +=, 103)
STEPS(12, unsigned char, -=, 97)
STEPS(13, unsigned char, *=, 44)
STEPS(14, unsigned char, /=, 33)
STEPS(15, unsigned char, %=, 1)
STEPS(16, unsigned char, <<=, 32)
STEPS(17, unsigned char, >>=, 12)
STEPS(18, unsigned char, &=, 0)
STEPS(19, unsigned char, |=, 103)
STEPS(20, unsigned char, ^=, 103)
STEPS(21, short, +=, 103)
STEPS(22, short, -=, 97)
STEPS(23, short, *=, 300)
STEPS(24, short, /=, 33)
STEPS(25, short, %=, 1)
STEPS(26, short, <<=, 800)
STEPS(27, short, >>=, 12)
STEPS(28, short, &=, 0)
STEPS(29, short, |=, 103)
STEPS(30, short, ^=, 103)
STEPS(31, unsigned short, +=, 103)
STEPS(32, unsigned short, -=, 97)
STEPS(33, unsigned short, *=, 300)
STEPS(34, unsigned short, /=, 33)
STEPS(35, unsigned short, %=, 1)
STEPS(36, unsigned short, <<=, 800)
STEPS(37, unsigned short, >>=, 12)
STEPS(38, unsigned short, &=, 0)
STEPS(39, unsigned short, |=, 103)
STEPS(40, unsigned short, ^=, 103)
STEPS(41, int, +=, 103)
STEPS(42, int, -=, 97)
STEPS(43, int, *=, 300)
STEPS(44, int, /=, 33)
STEPS(45, int, %=, 1)
STEPS(46, int, <<=, 800)
STEPS(47, int, >>=, 12)
STEPS(48, int, &=, 0)
STEPS(49, int, |=, 103)
STEPS(50, int, ^=, 103)
STEPS(51, unsigned, +=, 103)
STEPS(52, unsigned, -=, 97)
STEPS(53, unsigned, *=, 300)
STEPS(54, unsigned, /=, 33)
STEPS(55, unsigned, %=, 1)
STEPS(56, unsigned, <<=, 800)
STEPS(57, unsigned, >>=, 12)
STEPS(58, unsigned, &=, 0)
STEPS(59, unsigned, |=, 103)
STEPS(60, unsigned, ^=, 103)
STEPS(61, long, +=, 103)
STEPS(62, long, -=, 97)
STEPS(63, long, *=, 300)
STEPS(64, long, /=, 33)
STEPS(65, long, %=, 1)
STEPS(66, long, <<=, 800)
STEPS(67, long, >>=, 12)
STEPS(68, long, &=, 0)
STEPS(69, long, |=, 103)
STEPS(70, long, ^=, 103)
STEPS(71, unsigned long, +=, 103)
STEPS(72, unsigned long, -=, 97)
STEPS(73, unsigned long, *=, 300)
STEPS(74, unsigned long, /=, 33)
STEPS(75, unsigned long, %=, 1)
STEPS(76, unsigned long, <<=, 800)
STEPS(77, unsigned long, >>=, 12)
STEPS(78, unsigned long, &=, 0)
STEPS(79, unsigned long, |=, 103)
STEPS(80, unsigned long, ^=, 103)
STEPS(81, float, +=, 103)
STEPS(82, float, -=, 97)
STEPS(83, float, *=, 300)
STEPS(84, float, /=, 33.333333333333336)
STEPS(85, double, +=, 103)
STEPS(86, double, -=, 97)
STEPS(87, double, *=, 300)
STEPS(88, double, /=, 33.333333333333336)

static void (*const cases[])(int) = {
    steps_1,
    steps_2,
    steps_3,
    steps_4,
    steps_5,
    steps_6,
    steps_7,
    steps_8,
    steps_9,
    steps_10,
    steps_11,
    steps_12,
    steps_13,
    steps_14,
    steps_15,
    steps_16,
    steps_17,
    steps_18,
    steps_19,
    steps_20,
    steps_21,
    steps_22,
    steps_23,
    steps_24,
    steps_25,
    steps_26,
    steps_27,
    steps_28,
    steps_29,
    steps_30,
    steps_31,
    steps_32,
    steps_33,
    steps_34,
    steps_35,
    steps_36,
    steps_37,
    steps_38,
    steps_39,
    steps_40,
    steps_41,
    steps_42,
    steps_43,
    steps_44,
    steps_45,
    steps_46,
    steps_47,
    steps_48,
    steps_49,
    steps_50,
    steps_51,
    steps_52,
    steps_53,
    steps_54,
    steps_55,
    steps_56,
    steps_57,
    steps_58,
    steps_59,
    steps_60,
    steps_61,
    steps_62,
    steps_63,
    steps_64,
    steps_65,
    steps_66,
    steps_67,
    steps_68,
    steps_69,
    steps_70,
    steps_71,
    steps_72,
    steps_73,
    steps_74,
    steps_75,
    steps_76,
    steps_77,
    steps_78,
    steps_79,
    steps_80,
    steps_81,
    steps_82,
    steps_83,
    steps_84,
    steps_85,
    steps_86,
    steps_87,
    steps_88,
};

int main(void)
{
    int i;
    /* Passes 3 as three, so half of the forms take the right operand as a run-time value rather
       than a constant. */
    for (i = 0; i < (int)(sizeof cases / sizeof cases[0]); i++)
        cases[i](3);
    return conform_done("step_assign");
}
