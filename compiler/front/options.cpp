// The option table of both groups, option words, the seven action kinds
// (applying a value and printing the setting) and the help listing.
#include "vonk.h"

#include <climits>
#include <cstring>

namespace vonk {

// Every setting an option can change; apply functions overwrite only the matched ones, so
// set_default_settings must run before any option word is applied.
int opt_v, opt_error, opt_warn, opt_maxerr, opt_align, opt_extension, opt_format, opt_int16, opt_lattice,
    opt_obsolete, opt_packenum, opt_revbit, opt_topspeed, opt_trad, opt_uchar, opt_g, opt_O, code_enabled,
    opt_longdouble, opt_opt, opt_pointer16, opt_separate;
int opt_target, opt_codemodel, opt_datamodel, opt_fpu, opt_fpureturn, opt_peep, opt_reg, opt_regframe,
    opt_regdata, opt_regtemp, opt_regunused, opt_stackcheck, opt_stackopt, opt_output_syntax;
const char *opt_prefix;

// Gives every setting its starting value; option words applied afterwards override individual
// entries.
void set_default_settings()
{
    opt_v = 0;
    opt_error = 0;
    opt_warn = 3;
    opt_maxerr = 200;
    opt_align = 0;
    opt_extension = 0;
    opt_format = 1;
    opt_int16 = int_size_32;
    opt_lattice = 0;
    opt_obsolete = 0;
    opt_packenum = 0;
    opt_revbit = 0;
    opt_topspeed = 0;
    opt_trad = 0;
    opt_uchar = 0;
    opt_g = 0;
    opt_O = 0;
    code_enabled = 1;
    opt_longdouble = 0;
    opt_opt = 1;
    opt_pointer16 = int_size_32;
    opt_separate = 0;
    opt_target = target_68000;
    opt_codemodel = model_absolute;
    opt_datamodel = model_absolute;
    opt_fpu = 0;
    opt_fpureturn = 0;
    opt_peep = 1;
    opt_prefix = "_";
    opt_reg = 1;
    opt_regframe = 14;   // a6
    opt_regdata = 13;    // a5
    // With register_values bit numbers, 0x07 covers bits 0-2 (d0-d2), 0x03 in the second byte
    // covers bits 8-9 (a0, a1), and 0x07 in the third byte covers bits 16-18 (fp0-fp2).
    opt_regtemp = 0x070307;   // d0, d1, d2, a0, a1, fp0, fp1, fp2
    opt_regunused = 0;
    opt_stackcheck = 0;
    opt_stackopt = stackopt_minimum;
    opt_output_syntax = syntax_native;
}

namespace {

// Each value list ends with a null name, which stops every loop over it.
const option_value yes_no_values[] = {{"yes", 1}, {"no", 0}, {nullptr, 0}};
const option_value size_values[] = {{"16", int_size_16}, {"32", int_size_32}, {nullptr, 0}};
const option_value target_values[] = {{"68000", target_68000}, {"68010", target_68010}, {"68020", target_68020},
                                      {"68030", target_68030},  {"68040", target_68040}, {"coldfire", target_coldfire},
                                      {nullptr, 0}};
const option_value model_values[] = {
    {"absolute", model_absolute}, {"small", model_small}, {"large", model_large}, {nullptr, 0}};
// The numbers match the a-register bits of register_values, so regframe= and regdata= hold the
// same register numbering as the masks.
const option_value address_register_values[] = {{"a0", 8},  {"a1", 9},  {"a2", 10}, {"a3", 11}, {"a4", 12},
                                                {"a5", 13}, {"a6", 14}, {"a7", 15}, {nullptr, 0}};
// Register-list names; the value is the register's bit in the mask.
const option_value register_values[] = {
    {"d0", 0},   {"d1", 1},   {"d2", 2},   {"d3", 3},   {"d4", 4},   {"d5", 5},   {"d6", 6},   {"d7", 7},
    {"a0", 8},   {"a1", 9},   {"a2", 10},  {"a3", 11},  {"a4", 12},  {"a5", 13},  {"a6", 14},  {"a7", 15},
    {"fp0", 16}, {"fp1", 17}, {"fp2", 18}, {"fp3", 19}, {"fp4", 20}, {"fp5", 21}, {"fp6", 22}, {"fp7", 23},
    {nullptr, 0}};
const option_value stackopt_values[] = {{"safest", stackopt_safest},
                                        {"minimum", stackopt_minimum},
                                        {"average", stackopt_average},
                                        {"maximum", stackopt_maximum},
                                        {nullptr, 0}};

// Each helper fills the option_row fields the kind needs and leaves the rest null or zero: a name,
// kind, int setting or text setting, value list, number limit and fixed syntax value.
constexpr option_row flag(const char *name, int *setting) { return {name, ok_flag, setting, nullptr, nullptr, 0, 0}; }
constexpr option_row number(const char *name, int *setting, int limit)
{
    return {name, ok_number, setting, nullptr, nullptr, limit, 0};
}
constexpr option_row choice(const char *name, int *setting, const option_value *values)
{
    return {name, ok_enumeration, setting, nullptr, values, 0, 0};
}
constexpr option_row yes_no(const char *name, int *setting) { return choice(name, setting, yes_no_values); }
constexpr option_row text(const char *name, const char **setting)
{
    return {name, ok_string, nullptr, setting, nullptr, 0, 0};
}
constexpr option_row registers(const char *name, int *setting)
{
    return {name, ok_register_list, setting, nullptr, register_values, 0, 0};
}
constexpr option_row syntax(const char *name, int value)
{
    return {name, ok_output_syntax, &opt_output_syntax, nullptr, nullptr, 0, value};
}
constexpr option_row help(const char *name) { return {name, ok_help, nullptr, nullptr, nullptr, 0, 0}; }
// A row with a null name ends a group; apply_option_word and apply_help both stop there.
constexpr option_row end_of_rows() { return {nullptr, ok_help, nullptr, nullptr, nullptr, 0, 0}; }

// A name ending in "=" takes the rest of the word as its value; any other name must match the
// whole word. The limit 8 keeps error= and warn= inside the level range, while 0 leaves maxerr=
// uncapped.
const option_row common_rows[] = {
    help("?"),
    flag("v", &opt_v),
    number("error=", &opt_error, 8),
    number("warn=", &opt_warn, 8),
    number("maxerr=", &opt_maxerr, 0),
    yes_no("align=", &opt_align),
    yes_no("extension=", &opt_extension),
    yes_no("format=", &opt_format),
    choice("int=", &opt_int16, size_values),
    yes_no("lattice=", &opt_lattice),
    yes_no("obsolete=", &opt_obsolete),
    yes_no("packenum=", &opt_packenum),
    yes_no("revbit=", &opt_revbit),
    yes_no("topspeed=", &opt_topspeed),
    yes_no("trad=", &opt_trad),
    yes_no("uchar=", &opt_uchar),
    flag("g", &opt_g),
    flag("O", &opt_O),
    yes_no("code=", &code_enabled),
    yes_no("longdouble=", &opt_longdouble),
    yes_no("opt=", &opt_opt),
    choice("pointer=", &opt_pointer16, size_values),
    yes_no("separate=", &opt_separate),
    end_of_rows(),
};

// ack68k and qmc68k both write opt_output_syntax; whichever comes later on the command line wins.
const option_row target_rows[] = {
    choice("target=", &opt_target, target_values),
    choice("codemodel=", &opt_codemodel, model_values),
    choice("datamodel=", &opt_datamodel, model_values),
    yes_no("fpu=", &opt_fpu),
    yes_no("fpureturn=", &opt_fpureturn),
    yes_no("peep=", &opt_peep),
    text("prefix=", &opt_prefix),
    yes_no("reg=", &opt_reg),
    choice("regframe=", &opt_regframe, address_register_values),
    choice("regdata=", &opt_regdata, address_register_values),
    registers("regtemp=", &opt_regtemp),
    registers("regunused=", &opt_regunused),
    yes_no("stackcheck=", &opt_stackcheck),
    choice("stackopt=", &opt_stackopt, stackopt_values),
    syntax("ack68k", syntax_native),
    syntax("qmc68k", syntax_section),
    end_of_rows(),
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// True when text begins with prefix; an empty prefix always matches.
bool starts_with(const char *text, const char *prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// ---- applying a value ----

void apply_flag(const option_row &row, const char *) { *row.setting = 1; }

// A number is read up to the first non-digit; a value that does not begin
// with a digit is ignored. Values beyond the row's limit are cut to it.
void apply_number(const option_row &row, const char *value)
{
    // For example, "warn=12" reads 12 and is cut to the row limit 8, while "warn=x" leaves the
    // setting alone. Capping at INT_MAX during the loop keeps long digit strings from overflowing.
    if (!is_digit(*value))
        return;
    long long n = 0;
    for (; is_digit(*value); ++value) {
        n = n * 10 + (*value - '0');
        if (n > INT_MAX)
            n = INT_MAX;
    }
    if (row.number_limit > 0 && n > row.number_limit)
        n = row.number_limit;
    *row.setting = static_cast<int>(n);
}

// The first value whose name begins with the given text is chosen.
void apply_enumeration(const option_row &row, const char *value)
{
    // The given text only needs to be a prefix of a value name. "target=6803" skips 68000, 68010
    // and 68020 and picks 68030. An empty value matches the first entry, so "fpu=" means yes.
    for (const option_value *v = row.values; v->name; ++v)
        if (starts_with(v->name, value)) {
            *row.setting = v->value;
            return;
        }
    report_message(148, value, row.name);
}

void apply_string(const option_row &row, const char *value) { *row.text_setting = value; }

// A comma-separated list of register names; each name found at the front of
// the remaining text adds its bit. A name that matches no register stops the
// list with message 148 and leaves the setting unchanged.
void apply_register_list(const option_row &row, const char *value)
{
    // For example, "d0,a1" sets bits 0 and 9, giving 0x201. The comma is optional, so "d0d1" also
    // works. An empty value gives a mask of 0.
    int mask = 0;
    const char *rest = value;
    while (*rest) {
        const option_value *found = nullptr;
        // Names are tried in table order and the first name that begins the remaining text wins.
        for (const option_value *v = row.values; v->name; ++v)
            if (starts_with(rest, v->name)) {
                found = v;
                break;
            }
        if (!found) {
            report_message(148, value, row.name);
            return;
        }
        mask |= 1 << found->value;
        rest += std::strlen(found->name);
        if (*rest == ',')
            ++rest;
    }
    *row.setting = mask;
}

// Each syntax row stores its own fixed value into opt_output_syntax.
void apply_output_syntax(const option_row &row, const char *) { *row.setting = row.syntax; }

// Prints the usage line and every option's setting, then ends the run.
void apply_help(const option_row &, const char *);

// ---- printing the setting ----

void print_flag(const option_row &row)
{
    // Each line shows the current form, or a blank when the flag is off, then the accepted form in
    // a second column.
    if (*row.setting)
        print_msg("-%s", row.name);
    else
        print_msg("\t");
    print_msg("\t\t-%s\n", row.name);
}

// Prints as e.g. "-warn=3" then "-warn=n".
void print_number(const option_row &row) { print_msg("-%s%d\t\t-%sn%s", row.name, *row.setting, row.name, "\n"); }

// Shows the name of the current value (nothing if no entry equals it), then every allowed value
// joined by "|".
void print_enumeration(const option_row &row)
{
    print_msg("-%s", row.name);
    for (const option_value *v = row.values; v->name; ++v)
        if (v->value == *row.setting)
            print_msg("%s", v->name);
    print_msg("\t\t-%s", row.name);
    for (const option_value *v = row.values; v->name; ++v)
        print_msg(v == row.values ? "%s" : "|%s", v->name);
    print_msg("\n");
}

void print_string(const option_row &row) { print_msg("-%s%s\t-%sstr%s", row.name, *row.text_setting, row.name, "\n"); }

// Shows the current mask as comma-joined names, then every register name inside braces.
void print_register_list(const option_row &row)
{
    print_msg("-%s", row.name);
    bool first = true;
    for (const option_value *v = row.values; v->name; ++v)
        if (*row.setting & (1 << v->value)) {
            print_msg(first ? "%s" : ",%s", v->name);
            first = false;
        }
    print_msg("\t\t-%s{", row.name);
    for (const option_value *v = row.values; v->name; ++v)
        print_msg(v == row.values ? "%s" : "|%s", v->name);
    print_msg("}\n");
}

// Only the accepted form is listed; the current syntax is not marked.
void print_output_syntax(const option_row &row) { print_msg("\t\t\t-%s\n", row.name); }

// The "?" row prints nothing in the listing.
void print_help(const option_row &) {}

// The two operations of each action kind, indexed by option_kind.
struct option_action {
    void (*apply)(const option_row &row, const char *value);
    void (*print)(const option_row &row);
};

// Indexed by row kind, so the entries must stay in the order of the option_kind values.
const option_action option_actions[] = {
    {apply_flag, print_flag},
    {apply_number, print_number},
    {apply_enumeration, print_enumeration},
    {apply_string, print_string},
    {apply_register_list, print_register_list},
    {apply_output_syntax, print_output_syntax},
    {apply_help, print_help},
};

// Prints usage, then each group's title and rows through their print actions, and ends the run
// with status 1, so no compilation follows "?".
void apply_help(const option_row &, const char *)
{
    report_message(168, program_name);
    for (const option_group &group : option_groups) {
        report_message(164, group.title);
        for (const option_row *row = group.rows; row->name; ++row)
            option_actions[row->kind].print(*row);
    }
    print_msg("\n");
    end_run(1);
}

} // namespace

// Searched in this order by apply_option_word and listed in this order by apply_help.
const option_group option_groups[2] = {{"Common ", common_rows}, {"68k ", target_rows}};

bool apply_option_word(const char *word)
{
    // The first character of the word (the option sign) is skipped, then an optional 'Q'. So
    // "-Qwarn=5" and "-warn=5" both reach row "warn=" with value "5".
    const char *rest = word;
    if (*rest)
        ++rest;
    if (*rest == 'Q')
        ++rest;
    bool matched = false;
    // Every matching row in both groups is applied, not just the first. The result only records
    // whether any row matched.
    for (const option_group &group : option_groups)
        for (const option_row *row = group.rows; row->name; ++row) {
            std::size_t len = std::strlen(row->name);
            if (std::strncmp(rest, row->name, len) != 0)
                continue;
            if (row->name[len - 1] != '=' && rest[len] != '\0')
                continue;
            matched = true;
            option_actions[row->kind].apply(*row, rest + len);
        }
    return matched;
}

// Like apply_option_word, but a word that matches no row also draws message 167.
bool option_word(const char *word)
{
    if (apply_option_word(word))
        return true;
    report_message(167, word);
    return false;
}

} // namespace vonk
