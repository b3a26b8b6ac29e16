/* HUGE_VAL: positive infinity. */
const unsigned long _huge_val[2] = {0x7FF00000UL, 0};
