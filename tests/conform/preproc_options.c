/* Preprocessor options through zarn (compiled with -DVALUE=42 -DFLAG
   -UMC68000 -D SPACED=7): defined names, a removed predefined name. */
#include "conform.h"

int main(void)
{
#if VALUE != 42 || FLAG != 1 || SPACED != 7
    CHECK(!"-D values");
#endif
#ifdef MC68000
    CHECK(!"-U removes a predefined name");
#endif
#if !defined(__MC68000__) || !defined(QDOS)
    CHECK(!"other predefined names stay");
#endif
    CHECK(VALUE * FLAG == 42);
    return conform_done("preproc_options");
}
