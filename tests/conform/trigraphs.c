/* Trigraphs, replaced before anything else (compiled with -trigraphs). */
#include <string.h>
#include "conform.h"

??=define TWICE(x) ((x) * 2)

int main(void)
??<
    int a??(3??) = ??< 1, 2, 3 ??>;
    CHECK(strcmp("??=??(??)??/??/??'??<??>??!??-", "#[]\\^{}|~") == 0);
    CHECK('??/n' == '\n');
    CHECK(sizeof("??=") == 2);
    CHECK(strcmp("?\?=", "?" "?=") == 0);
    CHECK(strlen("???=") == 2);
    CHECK(TWICE(a??(2??)) == 6);
    CHECK((5 ??! 2) == 7 && (6 ??' 3) == 5 && ??-0 == -1);
    /* a ??/ at the end of a line splices it */
    CHECK(1 + ??/
2 == 3);
    return conform_done("trigraphs");
??>
