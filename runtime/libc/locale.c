#include <locale.h>
#include <limits.h>
#include <string.h>

static char c_name[] = "C";
static char point[] = ".";
static char empty[] = "";

/* Selects a locale: only "C" (also named "") exists; a NULL locale asks
   which is in force. */
char *setlocale(int category, const char *locale)
{
    if (category < LC_ALL || category > LC_TIME)
        return NULL;
    if (locale == NULL || locale[0] == 0 || strcmp(locale, "C") == 0)
        return c_name;
    return NULL;
}

static struct lconv c_conv = {
    point, empty, empty, empty, empty, empty, empty, empty, empty, empty,
    CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX, CHAR_MAX
};

/* The C locale's numeric and monetary conventions. */
struct lconv *localeconv(void)
{
    return &c_conv;
}
