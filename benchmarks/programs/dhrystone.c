/* Dhrystone 2.1 (after R. P. Weicker), in one file: the usual record,
   string, enumeration and procedure-call mix, with the final values checked
   against those the benchmark defines. */
#include <stdio.h>
#include <string.h>

/* Arr_2_Glob[8][7] starts at 10 and Proc_8 adds one each run, so the check expects RUNS + 10. */
#define RUNS 2000

typedef enum { Ident_1, Ident_2, Ident_3, Ident_4, Ident_5 } Enumeration;
typedef int One_Thirty;
typedef int One_Fifty;
typedef char Capital_Letter;
typedef char Str_30[31];
typedef int Arr_1_Dim[50];
typedef int Arr_2_Dim[50][50];

typedef struct record {
    struct record *Ptr_Comp;
    Enumeration Discr;
    Enumeration Enum_Comp;
    int Int_Comp;
    Str_30 Str_Comp;
} Rec_Type, *Rec_Pointer;

static Rec_Type Glob_1, Glob_2;
static Rec_Pointer Ptr_Glob, Next_Ptr_Glob;
static int Int_Glob;
static int Bool_Glob;
static char Ch_1_Glob, Ch_2_Glob;
static Arr_1_Dim Arr_1_Glob;
static Arr_2_Dim Arr_2_Glob;

static void Proc_7(One_Fifty Int_1_Par_Val, One_Fifty Int_2_Par_Val, One_Fifty *Int_Par_Ref)
{
    /* The result is Int_1 + 2 + Int_2. Called from Proc_3 with 10 and Int_Glob 5, it gives 17, the
       Int_Comp checked for Glob_1. */
    One_Fifty Int_Loc = Int_1_Par_Val + 2;
    *Int_Par_Ref = Int_2_Par_Val + Int_Loc;
}

static int Func_3(Enumeration Enum_Par_Val) { return Enum_Par_Val == Ident_3; }

static void Proc_6(Enumeration Enum_Val_Par, Enumeration *Enum_Ref_Par)
{
    *Enum_Ref_Par = Enum_Val_Par;
    /* Proc_1 passes Ident_3, so Func_3 is true and Ident_4 is skipped. The switch then gives
       Ident_2, the 1 checked in Next_Ptr_Glob->Enum_Comp. */
    if (!Func_3(Enum_Val_Par))
        *Enum_Ref_Par = Ident_4;
    switch (Enum_Val_Par) {
    case Ident_1: *Enum_Ref_Par = Ident_1; break;
    case Ident_2: *Enum_Ref_Par = Int_Glob > 100 ? Ident_1 : Ident_4; break;
    case Ident_3: *Enum_Ref_Par = Ident_2; break;
    case Ident_4: break;
    case Ident_5: *Enum_Ref_Par = Ident_3; break;
    }
}

static void Proc_3(Rec_Pointer *Ptr_Ref_Par)
{
    if (Ptr_Glob != 0)
        *Ptr_Ref_Par = Ptr_Glob->Ptr_Comp;
    /* This writes through Ptr_Glob even when the null test above fails, so main must set Ptr_Glob
       before the first run. */
    Proc_7(10, Int_Glob, &Ptr_Glob->Int_Comp);
}

static void Proc_1(Rec_Pointer Ptr_Val_Par)
{
    /* Ptr_Val_Par is Glob_1, so Next_Record is Glob_2. Each run overwrites Glob_2 with a whole
       copy of Glob_1, and the copied Discr, Ident_1, always takes the first branch. */
    Rec_Pointer Next_Record = Ptr_Val_Par->Ptr_Comp;
    *Ptr_Val_Par->Ptr_Comp = *Ptr_Glob;
    Ptr_Val_Par->Int_Comp = 5;
    Next_Record->Int_Comp = Ptr_Val_Par->Int_Comp;
    Next_Record->Ptr_Comp = Ptr_Val_Par->Ptr_Comp;
    Proc_3(&Next_Record->Ptr_Comp);
    if (Next_Record->Discr == Ident_1) {
        Next_Record->Int_Comp = 6;
        Proc_6(Ptr_Val_Par->Enum_Comp, &Next_Record->Enum_Comp);
        Next_Record->Ptr_Comp = Ptr_Glob->Ptr_Comp;
        /* Proc_7(6, 10) gives 6 + 2 + 10 = 18, Glob_2's checked Int_Comp. */
        Proc_7(Next_Record->Int_Comp, 10, &Next_Record->Int_Comp);
    } else {
        *Ptr_Val_Par = *Ptr_Val_Par->Ptr_Comp;
    }
}

static void Proc_2(One_Fifty *Int_Par_Ref)
{
    One_Fifty Int_Loc = *Int_Par_Ref + 10;
    Enumeration Enum_Loc = Ident_2;
    /* Ch_1_Glob is 'A' here, so the loop runs once. From Int_1_Loc 1 it stores 1 + 10 - 1 - 5 = 5. */
    do
        if (Ch_1_Glob == 'A') {
            Int_Loc -= 1;
            *Int_Par_Ref = Int_Loc - Int_Glob;
            Enum_Loc = Ident_1;
        }
    while (Enum_Loc != Ident_1);
}

static void Proc_4(void)
{
    int Bool_Loc = Ch_1_Glob == 'A';
    Bool_Glob = Bool_Loc | Bool_Glob;
    Ch_2_Glob = 'B';
}

static void Proc_5(void)
{
    Ch_1_Glob = 'A';
    Bool_Glob = 0;
}

static void Proc_8(Arr_1_Dim Arr_1_Par_Ref, Arr_2_Dim Arr_2_Par_Ref, int Int_1_Par_Val, int Int_2_Par_Val)
{
    /* main passes 3 and 7, so Int_Loc is 8. Arr_1[8] and Arr_1[9] become 7, Arr_1[38] becomes 8,
       Arr_2[8][8], Arr_2[8][9] and Arr_2[28][8] are set, and Arr_2[8][7] gains one. */
    One_Fifty Int_Index, Int_Loc = Int_1_Par_Val + 5;
    Arr_1_Par_Ref[Int_Loc] = Int_2_Par_Val;
    Arr_1_Par_Ref[Int_Loc + 1] = Arr_1_Par_Ref[Int_Loc];
    Arr_1_Par_Ref[Int_Loc + 30] = Int_Loc;
    for (Int_Index = Int_Loc; Int_Index <= Int_Loc + 1; ++Int_Index)
        Arr_2_Par_Ref[Int_Loc][Int_Index] = Int_Loc;
    Arr_2_Par_Ref[Int_Loc][Int_Loc - 1] += 1;
    Arr_2_Par_Ref[Int_Loc + 20][Int_Loc] = Arr_1_Par_Ref[Int_Loc];
    Int_Glob = 5;
}

static Enumeration Func_1(Capital_Letter Ch_1_Par_Val, Capital_Letter Ch_2_Par_Val)
{
    Capital_Letter Ch_1_Loc = Ch_1_Par_Val;
    Capital_Letter Ch_2_Loc = Ch_1_Loc;
    if (Ch_2_Loc != Ch_2_Par_Val)
        return Ident_1;
    Ch_1_Glob = Ch_1_Loc;
    return Ident_2;
}

static int Func_2(Str_30 Str_1_Par_Ref, Str_30 Str_2_Par_Ref)
{
    One_Thirty Int_Loc = 2;
    Capital_Letter Ch_Loc = 'A';
    while (Int_Loc <= 2)
        if (Func_1(Str_1_Par_Ref[Int_Loc], Str_2_Par_Ref[Int_Loc + 1]) == Ident_1) {
            Ch_Loc = 'A';
            Int_Loc += 1;
        }
    if (Ch_Loc >= 'W' && Ch_Loc < 'Z')
        Int_Loc = 7;
    if (Ch_Loc == 'R')
        return 1;
    /* The strings first differ at '1' against '2', so strcmp is negative. Func_2 returns 0 and
       main sets Bool_Glob to 1. */
    if (strcmp(Str_1_Par_Ref, Str_2_Par_Ref) > 0) {
        Int_Loc += 7;
        Int_Glob = Int_Loc;
        return 1;
    }
    return 0;
}

int main(void)
{
    One_Fifty Int_1_Loc, Int_2_Loc = 0, Int_3_Loc = 0;
    char Ch_Index;
    Enumeration Enum_Loc = Ident_1;
    Str_30 Str_1_Loc, Str_2_Loc;
    int Run_Index, ok;

    Next_Ptr_Glob = &Glob_2;
    Ptr_Glob = &Glob_1;
    Ptr_Glob->Ptr_Comp = Next_Ptr_Glob;
    Ptr_Glob->Discr = Ident_1;
    Ptr_Glob->Enum_Comp = Ident_3;
    Ptr_Glob->Int_Comp = 40;
    strcpy(Ptr_Glob->Str_Comp, "DHRYSTONE PROGRAM, SOME STRING");
    strcpy(Str_1_Loc, "DHRYSTONE PROGRAM, 1'ST STRING");
    Arr_2_Glob[8][7] = 10;

    for (Run_Index = 1; Run_Index <= RUNS; ++Run_Index) {
        Proc_5();
        Proc_4();
        Int_1_Loc = 2;
        Int_2_Loc = 3;
        strcpy(Str_2_Loc, "DHRYSTONE PROGRAM, 2'ND STRING");
        Enum_Loc = Ident_2;
        Bool_Glob = !Func_2(Str_1_Loc, Str_2_Loc);
        /* The loop runs once: Int_3_Loc is 5*2 - 3 = 7, Proc_7(2, 3) keeps it at 7, and Int_1_Loc
           ends at 3. */
        while (Int_1_Loc < Int_2_Loc) {
            Int_3_Loc = 5 * Int_1_Loc - Int_2_Loc;
            Proc_7(Int_1_Loc, Int_2_Loc, &Int_3_Loc);
            Int_1_Loc += 1;
        }
        Proc_8(Arr_1_Glob, Arr_2_Glob, Int_1_Loc, Int_3_Loc);
        Proc_1(Ptr_Glob);
        /* Ch_2_Glob is 'B', set by Proc_4. Func_1 gives Ident_1 for both 'A' and 'B', which never
           equals Enum_Loc's Ident_2, so Str_2_Loc and Int_2_Loc keep their values. */
        for (Ch_Index = 'A'; Ch_Index <= Ch_2_Glob; ++Ch_Index) {
            if (Enum_Loc == Func_1(Ch_Index, 'C')) {
                Proc_6(Ident_1, &Enum_Loc);
                strcpy(Str_2_Loc, "DHRYSTONE PROGRAM, 3'RD STRING");
                Int_2_Loc = Run_Index;
                Int_Glob = Run_Index;
            }
        }
        /* From 3, 3 and 7: Int_2 becomes 9, Int_1 becomes 9/7 = 1, and Int_2 becomes 7*(9-7) - 1 =
           13. */
        Int_2_Loc = Int_2_Loc * Int_1_Loc;
        Int_1_Loc = Int_2_Loc / Int_3_Loc;
        Int_2_Loc = 7 * (Int_2_Loc - Int_3_Loc) - Int_1_Loc;
        Proc_2(&Int_1_Loc);
    }

    /* Every run leaves the same values, so only the Arr_2_Glob term depends on RUNS. */
    ok = Int_Glob == 5 && Bool_Glob == 1 && Ch_1_Glob == 'A' && Ch_2_Glob == 'B' && Arr_1_Glob[8] == 7 &&
         Arr_2_Glob[8][7] == RUNS + 10 && Ptr_Glob->Discr == 0 && Ptr_Glob->Enum_Comp == 2 &&
         Ptr_Glob->Int_Comp == 17 && strcmp(Ptr_Glob->Str_Comp, "DHRYSTONE PROGRAM, SOME STRING") == 0 &&
         Next_Ptr_Glob->Discr == 0 && Next_Ptr_Glob->Enum_Comp == 1 && Next_Ptr_Glob->Int_Comp == 18 &&
         Int_1_Loc == 5 && Int_2_Loc == 13 && Int_3_Loc == 7 && Enum_Loc == 1 &&
         strcmp(Str_1_Loc, "DHRYSTONE PROGRAM, 1'ST STRING") == 0 &&
         strcmp(Str_2_Loc, "DHRYSTONE PROGRAM, 2'ND STRING") == 0;
    printf("dhrystone: %s after %d runs\n", ok ? "ok" : "FAILED", RUNS);
    return ok ? 0 : 1;
}
