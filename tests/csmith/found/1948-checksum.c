/* csmith seed 1948: checksum ours 'checksum = E7FB0634', gcc 'checksum = A4423C90'; zarn options: (none) */
/*
 * This is a RANDOMLY GENERATED PROGRAM.
 *
 * Generator: csmith 2.3.0
 * Git version: 30dccd7
 * Options:   --seed 1948 --no-longlong --no-math64 --no-packed-struct --no-unions --no-bitfields --no-arrays --max-funcs 4 --max-block-depth 3 --max-expr-complexity 6 --max-struct-fields 6 -o prog.c
 * Seed:      1948
 */


#define NO_LONGLONG

#include "csmith.h"


static long __undefined;

/* --- Struct/Union Declarations --- */
struct S0 {
   const uint32_t  f0;
};

struct S1 {
   volatile int8_t  f0;
   uint8_t  f1;
};

/* --- GLOBAL VARIABLES --- */
static volatile int32_t g_2 = (-8);/* VOLATILE GLOBAL g_2 */
static volatile int32_t g_3 = 0xC1EC2DB2;/* VOLATILE GLOBAL g_3 */
static volatile int32_t g_4 = 0;/* VOLATILE GLOBAL g_4 */
static int32_t g_5 = (-1);
static int32_t g_9 = 0x9978F3C3;
static volatile uint32_t g_36 = 4U;/* VOLATILE GLOBAL g_36 */
static int8_t g_51 = 0xB8;
static uint8_t g_69 = 0x63;
static uint8_t g_71 = 0U;
static volatile uint8_t g_138 = 0x40;/* VOLATILE GLOBAL g_138 */
static int32_t * volatile g_142 = &g_9;/* VOLATILE GLOBAL g_142 */
static volatile uint8_t *g_146 = &g_138;
static volatile uint8_t **g_145 = &g_146;
static struct S0 g_149 = {3U};
static struct S0 ** const  volatile g_150 = (void*)0;/* VOLATILE GLOBAL g_150 */
static struct S0 *g_152 = &g_149;
static struct S0 ** volatile g_151 = &g_152;/* VOLATILE GLOBAL g_151 */
static struct S1 g_154 = {5,0xF8};/* VOLATILE GLOBAL g_154 */
static int32_t *g_160 = &g_5;
static int32_t g_178 = (-9);
static int32_t ** volatile g_179 = &g_160;/* VOLATILE GLOBAL g_179 */
static struct S1 *g_181 = &g_154;
static uint16_t g_193 = 0xD0CC;
static int16_t g_198 = 0x8A20;
static int8_t *g_204 = &g_51;
static int8_t **g_203 = &g_204;
static int8_t *** volatile g_202 = &g_203;/* VOLATILE GLOBAL g_202 */
static int8_t * const *g_215 = &g_204;
static int8_t * const **g_214 = &g_215;
static const volatile struct S1 g_277 = {0,0x62};/* VOLATILE GLOBAL g_277 */
static struct S0 **g_285 = &g_152;
static struct S0 ***g_284 = &g_285;
static struct S0 **** volatile g_283 = &g_284;/* VOLATILE GLOBAL g_283 */
static volatile int16_t g_400 = 0;/* VOLATILE GLOBAL g_400 */
static uint16_t g_412 = 0xF461;
static volatile uint32_t g_513 = 1U;/* VOLATILE GLOBAL g_513 */
static struct S1 g_516 = {1,0xD6};/* VOLATILE GLOBAL g_516 */
static struct S1 * volatile g_523 = (void*)0;/* VOLATILE GLOBAL g_523 */
static struct S1 g_524 = {0xFE,1U};/* VOLATILE GLOBAL g_524 */
static uint32_t g_544 = 4294967291U;
static uint32_t *g_543 = &g_544;
static struct S1 g_551 = {-7,1U};/* VOLATILE GLOBAL g_551 */
static uint32_t g_557 = 0U;
static int8_t *** volatile *g_565 = &g_202;
static int16_t g_600 = 5;


/* --- FORWARD DECLARATIONS --- */
static int32_t  func_1(void);
static struct S1  func_39(int16_t  p_40, int16_t  p_41);
static int32_t  func_42(int32_t  p_43, uint32_t  p_44, int8_t  p_45);
static int16_t  func_46(uint32_t  p_47, int32_t * p_48, uint32_t  p_49);


/* --- FUNCTIONS --- */
/* ------------------------------------------ */
/* 
 * reads : g_5 g_36 g_3 g_9 g_51 g_69 g_138 g_142 g_145 g_151 g_154 g_152 g_149 g_178 g_179 g_160 g_193 g_198 g_202 g_214 g_277 g_181 g_215 g_204 g_203 g_283 g_412 g_285 g_71 g_146 g_513 g_516 g_551 g_544 g_600
 * writes: g_5 g_36 g_51 g_69 g_71 g_138 g_9 g_145 g_152 g_154 g_160 g_178 g_181 g_193 g_198 g_203 g_284 g_412 g_513 g_524 g_516.f1 g_557 g_544 g_565 g_600
 */
static int32_t  func_1(void)
{ /* block id: 0 */
    int32_t l_14 = 0xC88EB987;
    int8_t *l_50 = &g_51;
    int32_t *l_52 = &g_5;
    struct S0 l_533 = {4294967295U};
    uint32_t **l_540 = (void*)0;
    uint32_t *l_542 = (void*)0;
    uint32_t **l_541 = &l_542;
    uint32_t l_549 = 0U;
    int16_t *l_550 = &g_198;
    for (g_5 = 0; (g_5 >= (-22)); g_5--)
    { /* block id: 3 */
        int32_t *l_8 = &g_9;
        int32_t *l_10 = &g_9;
        int32_t *l_11 = &g_9;
        int32_t *l_12 = &g_9;
        int32_t *l_13 = (void*)0;
        int32_t *l_15 = &l_14;
        int32_t *l_16 = &g_9;
        int32_t *l_17 = &l_14;
        int32_t l_18 = (-1);
        int32_t *l_19 = (void*)0;
        int32_t *l_20 = &l_14;
        int32_t l_21 = (-1);
        int32_t *l_22 = &l_21;
        int32_t *l_23 = &l_18;
        int32_t *l_24 = &l_18;
        int32_t *l_25 = &l_21;
        int32_t *l_26 = (void*)0;
        int32_t *l_27 = &l_21;
        int32_t l_28 = 0x9E71B35D;
        int32_t *l_29 = &l_18;
        int32_t *l_30 = &l_18;
        int32_t *l_31 = &g_9;
        int32_t *l_32 = &l_18;
        int32_t *l_33 = (void*)0;
        int32_t *l_34 = &l_21;
        int32_t *l_35 = &l_18;
        g_36++;
    }
    g_524 = func_39((func_42(g_3, (((func_46((g_9 < ((*l_50) = l_14)), l_52, g_9) != 0x668C) >= g_9) && g_9), g_9) , (*l_52)), g_149.f0);
    (*l_52) = (safe_mul_func_uint16_t_u_u(((safe_lshift_func_uint16_t_u_u((((safe_mul_func_uint16_t_u_u((safe_mul_func_uint8_t_u_u(((l_533 , (safe_add_func_int16_t_s_s(((g_551 , l_50) == l_50), (*l_52)))) != (*l_52)), g_178)), (*l_52))) , (*l_52)) >= (***g_214)), (*l_52))) , g_69), 0x8E7D));
    for (g_516.f1 = (-5); (g_516.f1 >= 12); g_516.f1 = safe_add_func_int32_t_s_s(g_516.f1, 2))
    { /* block id: 130 */
        uint32_t *l_556 = &g_557;
        struct S0 l_562 = {0x91ADE6E3};
        int32_t l_569 = 0xA164EB47;
        int32_t l_584 = 1;
        int16_t l_609 = 0x0D96;
        (*g_285) = (*g_151);
        (*l_52) = (+(safe_unary_minus_func_uint16_t_u((((*l_556) = 0x253EEF99) ^ (safe_div_func_uint8_t_u_u((safe_mod_func_int16_t_s_s((((l_562 , (*l_52)) > (g_516.f0 || (255U != 0x14))) || 0x8CBD), (*l_52))), 3U))))));
        for (g_544 = 0; (g_544 >= 5); ++g_544)
        { /* block id: 136 */
            uint16_t l_610 = 0x20D3;
            int8_t l_611 = 0xCC;
            uint8_t l_613 = 1U;
            if ((*l_52))
            { /* block id: 137 */
                g_565 = &g_202;
                (*l_52) ^= l_562.f0;
            }
            else
            { /* block id: 140 */
                int32_t *l_566 = &l_14;
                int32_t *l_567 = &g_178;
                int32_t *l_568 = &l_14;
                int32_t *l_570 = (void*)0;
                int32_t *l_571 = &l_569;
                int32_t *l_572 = &l_14;
                int32_t *l_573 = (void*)0;
                int32_t *l_574 = &g_9;
                int32_t *l_575 = &g_9;
                int32_t *l_576 = &g_178;
                int32_t *l_577 = &l_569;
                int32_t *l_578 = &g_5;
                int32_t *l_579 = (void*)0;
                int32_t *l_580 = &l_14;
                int32_t *l_581 = &g_5;
                int32_t *l_582 = &l_14;
                int32_t *l_583 = &g_178;
                int32_t *l_585 = &g_5;
                int32_t *l_586 = &l_569;
                int32_t *l_587 = &l_14;
                int32_t *l_588 = (void*)0;
                int32_t *l_589 = &l_14;
                int32_t *l_590 = &l_584;
                int32_t *l_591 = &g_9;
                int32_t *l_592 = &l_14;
                int32_t *l_593 = &g_9;
                int32_t *l_594 = &l_569;
                int32_t *l_595 = &g_9;
                uint8_t l_596 = 249U;
                int16_t *l_599 = &g_600;
                int16_t *l_612 = &l_609;
                if ((*g_142))
                    break;
                (*l_52) |= 1;
                ++l_596;
                (*l_589) = (((*l_599) &= ((*l_550) = g_516.f0)) < ((*l_612) = (safe_mod_func_uint16_t_u_u((((safe_rshift_func_uint8_t_u_u(((l_569 & (0xAE && (safe_mod_func_uint16_t_u_u(0x0075, (safe_mod_func_int8_t_s_s(((*l_52) <= 0x07322A48), l_609)))))) || (*l_52)), l_610)) | l_610) > l_610), l_611))));
            }
            --l_613;
        }
        for (g_544 = 0; (g_544 <= 5); ++g_544)
        { /* block id: 153 */
            return (*l_52);
        }
    }
    return (*l_52);
}


/* ------------------------------------------ */
/* 
 * reads : g_202 g_214 g_51 g_160 g_9 g_5 g_277 g_181 g_215 g_204 g_203 g_283 g_154 g_179 g_412 g_142 g_285 g_193 g_71 g_145 g_146 g_138 g_513 g_516 g_178
 * writes: g_203 g_152 g_51 g_9 g_5 g_154 g_193 g_284 g_160 g_412 g_513 g_178
 */
static struct S1  func_39(int16_t  p_40, int16_t  p_41)
{ /* block id: 65 */
    int8_t *l_201 = (void*)0;
    int8_t **l_200 = &l_201;
    struct S0 **l_207 = &g_152;
    struct S0 *l_209 = &g_149;
    struct S0 **l_208 = &l_209;
    struct S0 *l_210 = &g_149;
    int32_t l_213 = (-1);
    int8_t * const **l_216 = &g_215;
    int8_t ***l_217 = &g_203;
    int32_t l_248 = 0xB7103798;
    int32_t l_257 = (-1);
    uint8_t l_269 = 0xCA;
    uint32_t l_340 = 0xCADDED1B;
    uint8_t l_418 = 0x92;
    int32_t *l_420 = &l_257;
    uint16_t l_431 = 0x9EF1;
    int32_t l_463 = 0xCF2520F9;
    int32_t l_464 = 0;
    int32_t l_502 = 1;
    int32_t l_508 = 0x5A99F62E;
    int32_t *l_517 = (void*)0;
    int32_t *l_518 = &g_178;
    (*g_202) = l_200;
    if ((safe_rshift_func_int16_t_s_u((((*l_208) = ((*l_207) = (void*)0)) != l_210), ((l_213 &= (safe_add_func_uint8_t_u_u(p_40, p_41))) , ((((l_216 = g_214) == l_217) ^ p_41) & p_40)))))
    { /* block id: 71 */
        int8_t l_232 = 0x0E;
        int32_t l_236 = (-10);
        int32_t l_253 = (-6);
        int32_t l_358 = 0x4EA1F2CD;
        int32_t l_376 = 0x7A5AC62A;
        int16_t *l_427 = &g_198;
        int32_t *l_434 = &l_376;
        int32_t *l_435 = (void*)0;
        int32_t *l_436 = &l_248;
        int32_t *l_437 = &l_213;
        int32_t *l_438 = &g_5;
        int32_t *l_439 = &l_257;
        int32_t *l_440 = &l_257;
        int32_t *l_441 = &l_248;
        int32_t *l_442 = &l_248;
        int32_t *l_443 = &g_178;
        int32_t *l_444 = &l_358;
        int32_t *l_445 = &l_358;
        int32_t *l_446 = &l_236;
        int32_t *l_447 = &g_9;
        int32_t *l_448 = &g_9;
        int32_t *l_449 = (void*)0;
        int32_t *l_450 = &g_178;
        int32_t *l_451 = &g_178;
        int32_t *l_452 = &l_257;
        int32_t *l_453 = &l_248;
        int32_t *l_454 = &g_178;
        int32_t *l_455 = (void*)0;
        int32_t l_456 = 0x86E48C6A;
        int32_t *l_457 = &g_178;
        int32_t *l_458 = &g_178;
        int32_t *l_459 = &l_257;
        int32_t *l_460 = &l_253;
        int32_t *l_461 = &g_9;
        int32_t *l_462 = &l_257;
        int32_t *l_465 = &l_358;
        int32_t *l_466 = &l_376;
        int32_t *l_467 = &l_236;
        int32_t *l_468 = &g_178;
        int32_t *l_469 = &l_463;
        int32_t *l_470 = (void*)0;
        int32_t *l_471 = &l_257;
        int32_t *l_472 = &l_236;
        int32_t *l_473 = &l_463;
        int32_t *l_474 = &l_257;
        int32_t *l_475 = &g_5;
        int32_t *l_476 = (void*)0;
        int32_t *l_477 = &l_464;
        int32_t *l_478 = (void*)0;
        int32_t l_479 = 0xF4301ED4;
        int32_t *l_480 = (void*)0;
        int32_t *l_481 = &l_358;
        int32_t *l_482 = &l_463;
        int32_t *l_483 = &l_257;
        int32_t *l_484 = &g_178;
        int32_t *l_485 = &l_464;
        int32_t *l_486 = &l_253;
        int32_t *l_487 = &g_9;
        int32_t *l_488 = &l_253;
        int32_t *l_489 = &l_464;
        int32_t *l_490 = &l_248;
        int32_t *l_491 = &l_376;
        int32_t *l_492 = &g_5;
        int32_t *l_493 = &l_248;
        int32_t *l_494 = (void*)0;
        int32_t *l_495 = &l_376;
        int32_t l_496 = 0xC7D4BD7B;
        int32_t *l_497 = &l_248;
        int32_t *l_498 = (void*)0;
        int32_t *l_499 = &l_479;
        int32_t *l_500 = &l_236;
        int32_t *l_501 = &l_463;
        int32_t *l_503 = &l_248;
        int32_t *l_504 = &l_248;
        int32_t *l_505 = (void*)0;
        int32_t *l_506 = &l_464;
        int32_t l_507 = 1;
        int32_t *l_509 = &g_9;
        int32_t *l_510 = (void*)0;
        int32_t *l_511 = &l_496;
        int32_t l_512 = 2;
lbl_275:
        for (l_213 = 0; (l_213 <= (-4)); l_213--)
        { /* block id: 74 */
            int32_t *l_220 = (void*)0;
            int32_t *l_221 = &g_9;
            int32_t *l_222 = &g_5;
            int32_t *l_223 = &g_178;
            int32_t *l_224 = &g_9;
            int32_t *l_225 = &g_178;
            int32_t *l_226 = &g_5;
            int32_t *l_227 = &g_5;
            int32_t *l_228 = (void*)0;
            int32_t *l_229 = &g_9;
            int32_t *l_230 = &g_9;
            int32_t *l_231 = &g_5;
            int32_t *l_233 = &g_9;
            int32_t *l_234 = &g_178;
            int32_t *l_235 = &g_9;
            int32_t *l_237 = &g_178;
            int32_t *l_238 = &g_9;
            int32_t *l_239 = &g_178;
            int32_t *l_240 = &g_178;
            int32_t *l_241 = &l_236;
            int32_t l_242 = 0x3E800ADB;
            int32_t *l_243 = &g_9;
            int32_t *l_244 = &g_5;
            int32_t *l_245 = (void*)0;
            int32_t *l_246 = &g_178;
            int32_t *l_247 = &g_9;
            int32_t *l_249 = &g_9;
            int32_t *l_250 = &g_9;
            int32_t *l_251 = (void*)0;
            int32_t *l_252 = &l_236;
            int32_t *l_254 = (void*)0;
            int32_t *l_255 = (void*)0;
            int32_t l_256 = 0;
            int32_t *l_258 = &l_248;
            int32_t l_259 = 0;
            int32_t *l_260 = &l_242;
            int32_t *l_261 = &l_242;
            int32_t *l_262 = &g_178;
            int32_t *l_263 = &l_259;
            int32_t *l_264 = &l_259;
            int32_t *l_265 = &l_253;
            int32_t *l_266 = &g_178;
            int32_t *l_267 = &l_256;
            int32_t *l_268 = (void*)0;
            ++l_269;
        }
        if (p_40)
        { /* block id: 77 */
            int16_t l_274 = 0xF493;
            for (g_51 = (-13); (g_51 != (-26)); g_51--)
            { /* block id: 80 */
                uint32_t l_276 = 4294967295U;
                (*g_160) |= l_274;
                (*g_160) |= 0x26D82A54;
                if (p_40)
                    goto lbl_275;
                if (l_276)
                    break;
            }
            (*g_181) = g_277;
        }
        else
        { /* block id: 87 */
            uint16_t *l_279 = &g_193;
            uint16_t **l_278 = &l_279;
            int32_t l_281 = 1;
            uint16_t *l_282 = &g_193;
            int32_t l_288 = 0;
            int32_t l_308 = 0xFFE24739;
            int32_t l_317 = 0x8046BDB7;
            int32_t *l_343 = (void*)0;
            int32_t *l_344 = (void*)0;
            int32_t *l_345 = (void*)0;
            int32_t *l_346 = (void*)0;
            int32_t *l_347 = &g_9;
            int32_t *l_348 = &l_236;
            int32_t *l_349 = &l_248;
            int32_t *l_350 = &l_248;
            int32_t *l_351 = &l_281;
            int32_t *l_352 = &l_248;
            int32_t *l_353 = &l_213;
            int32_t *l_354 = &l_213;
            int32_t *l_355 = &l_213;
            int32_t *l_356 = &l_288;
            int32_t *l_357 = &g_178;
            int32_t *l_359 = &l_308;
            int32_t *l_360 = &l_281;
            int32_t *l_361 = (void*)0;
            int32_t *l_362 = &l_288;
            int32_t *l_363 = &l_248;
            int32_t *l_364 = &l_281;
            int32_t *l_365 = (void*)0;
            int32_t *l_366 = &l_213;
            int32_t *l_367 = &l_257;
            int32_t *l_368 = &g_5;
            int32_t *l_369 = &l_288;
            int32_t *l_370 = &l_358;
            int32_t *l_371 = &g_5;
            int32_t *l_372 = (void*)0;
            int32_t *l_373 = &l_308;
            int32_t *l_374 = (void*)0;
            int32_t *l_375 = &g_178;
            int32_t *l_377 = (void*)0;
            int32_t *l_378 = &l_358;
            int32_t *l_379 = &l_308;
            int32_t *l_380 = &l_288;
            int32_t *l_381 = (void*)0;
            int32_t *l_382 = &l_236;
            int32_t *l_383 = (void*)0;
            int32_t *l_384 = &l_358;
            int32_t *l_385 = &l_236;
            int32_t *l_386 = (void*)0;
            int32_t *l_387 = (void*)0;
            int32_t *l_388 = &l_257;
            int32_t *l_389 = &g_178;
            int32_t *l_390 = &g_178;
            int32_t *l_391 = &l_288;
            int32_t *l_392 = &g_5;
            int32_t *l_393 = &l_358;
            int32_t *l_394 = (void*)0;
            int32_t *l_395 = &l_213;
            int32_t *l_396 = &g_5;
            int32_t *l_397 = &l_257;
            int32_t *l_398 = &l_248;
            int32_t *l_399 = &l_257;
            int32_t *l_401 = &l_257;
            int32_t *l_402 = &l_281;
            int32_t *l_403 = &g_178;
            int32_t *l_404 = (void*)0;
            int32_t *l_405 = (void*)0;
            int32_t *l_406 = &g_5;
            int32_t *l_407 = &g_9;
            int32_t *l_408 = &g_5;
            int32_t l_409 = 1;
            int32_t *l_410 = &l_308;
            int32_t *l_411 = &l_281;
            struct S0 *l_415 = &g_149;
            struct S0 ** const *l_430 = &l_208;
            struct S0 ** const **l_429 = &l_430;
            if (((((*l_278) = &g_193) != &g_193) & (((*l_282) = (((0xF0C6C1D7 && 5) , (+(((((**l_216) == (**l_217)) <= 0xE899) > 0x89) != 0x4F4F27BA))) != l_281)) || p_40)))
            { /* block id: 90 */
                int32_t **l_286 = &g_160;
                (*g_283) = &l_207;
                (*g_181) = (*g_181);
                (*l_286) = (void*)0;
                (*l_286) = (*g_179);
            }
            else
            { /* block id: 95 */
                int32_t *l_287 = &l_236;
                int32_t *l_289 = &l_253;
                int32_t *l_290 = &l_281;
                int32_t *l_291 = &l_257;
                int32_t *l_292 = &g_178;
                int32_t *l_293 = &l_253;
                int32_t *l_294 = &g_178;
                int32_t *l_295 = &l_248;
                int32_t *l_296 = &l_281;
                int32_t l_297 = 0xD5BA149C;
                int32_t *l_298 = &l_213;
                int32_t *l_299 = &g_5;
                int32_t *l_300 = (void*)0;
                int32_t *l_301 = &l_236;
                int32_t *l_302 = &l_281;
                int32_t *l_303 = &g_5;
                int32_t *l_304 = &l_257;
                int32_t *l_305 = &l_236;
                int32_t *l_306 = (void*)0;
                int32_t *l_307 = &g_5;
                int32_t *l_309 = &l_257;
                int32_t *l_310 = &l_236;
                int32_t *l_311 = &g_178;
                int32_t *l_312 = &l_213;
                int32_t *l_313 = &g_9;
                int32_t *l_314 = &l_297;
                int32_t *l_315 = (void*)0;
                int32_t *l_316 = &l_253;
                int32_t *l_318 = &l_317;
                int32_t *l_319 = &g_5;
                int32_t *l_320 = &g_9;
                int32_t *l_321 = &l_253;
                int32_t *l_322 = (void*)0;
                int32_t *l_323 = &l_288;
                int32_t *l_324 = &l_248;
                int32_t *l_325 = &g_9;
                int32_t *l_326 = &l_297;
                int32_t *l_327 = &l_257;
                int32_t *l_328 = &g_5;
                int32_t *l_329 = &l_213;
                int32_t *l_330 = &l_253;
                int32_t *l_331 = &l_297;
                int32_t *l_332 = &l_257;
                int32_t *l_333 = &l_248;
                int32_t *l_334 = &g_178;
                int32_t *l_335 = (void*)0;
                int32_t *l_336 = (void*)0;
                int32_t l_337 = 1;
                int32_t *l_338 = (void*)0;
                int32_t *l_339 = &l_248;
                --l_340;
            }
            g_412--;
            l_355 = (void*)0;
            if ((*g_142))
            { /* block id: 100 */
                (*l_382) ^= (((*g_285) = l_415) == (*l_208));
            }
            else
            { /* block id: 103 */
                int32_t **l_419 = &l_359;
                uint32_t *l_428 = &l_340;
                struct S0 l_432 = {4294967287U};
                int32_t *l_433 = &l_248;
                (*l_363) ^= (((((safe_lshift_func_uint8_t_u_s(((l_418 , (((*l_419) = &l_358) != (l_420 = (*g_179)))) , (safe_add_func_uint32_t_u_u((&g_284 != (((*l_428) = ((((safe_mod_func_uint16_t_u_u((safe_div_func_uint32_t_u_u(((((((***g_214) != 0x18) != p_40) > g_154.f1) && 0xCF) <= g_193), p_41)), (-4))) ^ l_232) , l_427) != &p_40)) , l_429)), (*g_142)))), l_431)) <= g_71) , (**g_145)) & l_431) ^ p_40);
                (*l_373) |= (((*l_419) = &l_253) != ((*g_179) = &l_308));
                l_377 = (l_432 , ((*l_419) = l_433));
                (*g_181) = (*g_181);
            }
        }
        g_513--;
    }
    else
    { /* block id: 117 */
        (*g_181) = g_516;
    }
    (*l_518) |= p_40;
    g_5 &= ((safe_mod_func_int32_t_s_s(0xF99BDF1E, p_40)) >= ((*g_142) >= ((safe_add_func_uint16_t_u_u(((*g_214) != (void*)0), (*l_518))) & (***g_214))));
    return (*g_181);
}


/* ------------------------------------------ */
/* 
 * reads : g_138 g_3 g_142 g_145 g_9 g_151 g_154 g_5 g_152 g_149 g_178 g_179 g_51 g_160 g_193 g_198
 * writes: g_138 g_9 g_145 g_5 g_152 g_154 g_160 g_178 g_181 g_193 g_198
 */
static int32_t  func_42(int32_t  p_43, uint32_t  p_44, int8_t  p_45)
{ /* block id: 13 */
    int8_t *l_72 = &g_51;
    int32_t l_80 = (-4);
    int32_t l_107 = 0x9A92ED16;
    int32_t l_113 = 0xC6C5FB33;
    uint32_t l_172 = 4294967290U;
    int32_t **l_190 = &g_160;
    uint16_t *l_191 = (void*)0;
    uint16_t *l_192 = &g_193;
    struct S0 *l_196 = &g_149;
    int16_t *l_197 = &g_198;
    if ((l_72 != &p_45))
    { /* block id: 14 */
        int32_t *l_73 = (void*)0;
        int32_t *l_74 = &g_5;
        int32_t *l_75 = &g_9;
        int32_t *l_76 = &g_9;
        int32_t *l_77 = &g_5;
        int32_t *l_78 = &g_9;
        int32_t *l_79 = (void*)0;
        int32_t *l_81 = &g_5;
        int32_t l_82 = 0x93C254F4;
        int32_t *l_83 = &l_80;
        int32_t *l_84 = &g_5;
        int32_t *l_85 = &g_9;
        int32_t *l_86 = (void*)0;
        int32_t *l_87 = &l_80;
        int32_t *l_88 = &g_9;
        int32_t *l_89 = (void*)0;
        int32_t *l_90 = &g_9;
        int32_t *l_91 = (void*)0;
        int32_t *l_92 = &g_9;
        int32_t *l_93 = &g_5;
        int32_t *l_94 = &g_5;
        int32_t *l_95 = &g_9;
        int32_t *l_96 = &g_5;
        int32_t *l_97 = &g_5;
        int32_t l_98 = (-1);
        int32_t *l_99 = &g_9;
        int32_t *l_100 = &g_9;
        int32_t *l_101 = &l_80;
        int32_t *l_102 = &g_9;
        int32_t *l_103 = &l_80;
        int32_t *l_104 = &g_9;
        int32_t *l_105 = &l_80;
        int32_t *l_106 = &l_80;
        int32_t *l_108 = &l_80;
        int32_t *l_109 = (void*)0;
        int32_t *l_110 = (void*)0;
        int32_t *l_111 = &g_9;
        int32_t *l_112 = &g_5;
        int32_t *l_114 = &l_98;
        int32_t *l_115 = &l_80;
        int32_t *l_116 = &l_107;
        int32_t *l_117 = &g_9;
        int32_t *l_118 = &l_98;
        int32_t *l_119 = &g_9;
        int32_t *l_120 = &l_98;
        int32_t *l_121 = (void*)0;
        int32_t *l_122 = (void*)0;
        int32_t *l_123 = &g_9;
        int32_t *l_124 = (void*)0;
        int32_t *l_125 = &l_113;
        int32_t *l_126 = (void*)0;
        int32_t *l_127 = &l_107;
        int32_t *l_128 = &g_5;
        int32_t *l_129 = &l_113;
        int32_t *l_130 = &g_5;
        int32_t *l_131 = &l_98;
        int32_t *l_132 = &g_5;
        int32_t *l_133 = &l_98;
        int32_t *l_134 = &g_5;
        int32_t *l_135 = &l_113;
        int32_t *l_136 = (void*)0;
        int32_t *l_137 = (void*)0;
        g_138--;
    }
    else
    { /* block id: 16 */
        struct S0 *l_148 = &g_149;
        int32_t *l_161 = &l_113;
        uint8_t l_163 = 248U;
        struct S1 *l_180 = &g_154;
        if (g_3)
        { /* block id: 17 */
            (*g_142) = (~p_43);
        }
        else
        { /* block id: 19 */
            int32_t *l_153 = &l_107;
            for (l_80 = 0; (l_80 <= (-5)); l_80 = safe_sub_func_int16_t_s_s(l_80, 1))
            { /* block id: 22 */
                int32_t *l_147 = &g_5;
                g_145 = g_145;
                (*l_147) = (*g_142);
            }
            (*g_151) = (l_148 = l_148);
            if (((*l_153) = 0x5F0DE344))
            { /* block id: 29 */
                struct S1 *l_155 = &g_154;
                int32_t *l_156 = &l_113;
                int32_t **l_157 = &l_153;
                int32_t **l_158 = (void*)0;
                int32_t **l_159 = (void*)0;
                (*l_155) = g_154;
                l_156 = &g_9;
                l_161 = (g_160 = ((*l_157) = &g_5));
            }
            else
            { /* block id: 35 */
                (*l_153) |= (safe_unary_minus_func_uint16_t_u(l_163));
            }
            for (g_5 = (-26); (g_5 != 1); g_5 = safe_add_func_uint32_t_u_u(g_5, 9))
            { /* block id: 40 */
                int32_t *l_166 = &l_80;
                int32_t *l_177 = &g_178;
                (*l_166) = 0x45424915;
                (*l_177) |= ((*l_166) = ((safe_sub_func_int8_t_s_s((((safe_sub_func_int16_t_s_s((((!(((g_154 , l_172) & p_44) , ((safe_mul_func_int16_t_s_s((safe_add_func_int8_t_s_s((((*g_142) == ((*g_152) , g_149.f0)) , 0), p_44)), (*l_161))) != 0x3E))) == 4294967287U) == 0x24D4), 1U)) | 1U) < (-5)), (*l_153))) == (*l_161)));
                (*g_179) = &g_9;
            }
        }
        g_181 = l_180;
        for (g_5 = 0; (g_5 > (-15)); g_5 = safe_sub_func_int32_t_s_s(g_5, 8))
        { /* block id: 50 */
            return p_43;
        }
        (*g_160) = (((safe_add_func_uint16_t_u_u((l_113 || ((((4294967290U != p_43) < 0xC05F) & (((safe_rshift_func_uint16_t_u_s(0U, 11)) <= l_80) <= p_45)) != 0xD2F4)), 1)) > 0x95FC) < g_51);
    }
    if ((safe_sub_func_int16_t_s_s((((void*)0 != l_190) && (((*l_192)++) <= ((void*)0 == l_196))), ((*l_197) |= g_5))))
    { /* block id: 57 */
        (*l_190) = (*l_190);
    }
    else
    { /* block id: 59 */
        int32_t **l_199 = (void*)0;
        (*g_160) = ((void*)0 == l_199);
        (*l_190) = (*g_179);
    }
    (*g_160) = (**g_179);
    return (*g_160);
}


/* ------------------------------------------ */
/* 
 * reads : g_51 g_5 g_69 g_9
 * writes: g_51 g_69 g_71 g_5
 */
static int16_t  func_46(uint32_t  p_47, int32_t * p_48, uint32_t  p_49)
{ /* block id: 7 */
    int8_t *l_59 = &g_51;
    const int32_t l_67 = 0x405B7518;
    uint8_t *l_68 = &g_69;
    uint8_t *l_70 = &g_71;
    (*p_48) = (safe_add_func_int16_t_s_s(((0x2796 != (((safe_div_func_int16_t_s_s((((safe_sub_func_int8_t_s_s(((*l_59) = g_51), ((safe_lshift_func_uint8_t_u_u((0U > (((!((safe_div_func_uint8_t_u_u(((*l_70) = ((*l_68) ^= ((((safe_add_func_int8_t_s_s((l_67 , l_67), g_5)) | 0x899DB221) , 7U) > p_47))), p_47)) , 0U)) ^ 4294967295U) != l_67)), 5)) <= g_9))) , g_69) <= p_49), 0x3E09)) , (-1)) <= 0xB817)) & l_67), g_5));
    return p_49;
}




/* ---------------------------------------- */
int main (int argc, char* argv[])
{
    int print_hash_value = 0;
    if (argc == 2 && strcmp(argv[1], "1") == 0) print_hash_value = 1;
    platform_main_begin();
    crc32_gentab();
    func_1();
    transparent_crc(g_2, "g_2", print_hash_value);
    transparent_crc(g_3, "g_3", print_hash_value);
    transparent_crc(g_4, "g_4", print_hash_value);
    transparent_crc(g_5, "g_5", print_hash_value);
    transparent_crc(g_9, "g_9", print_hash_value);
    transparent_crc(g_36, "g_36", print_hash_value);
    transparent_crc(g_51, "g_51", print_hash_value);
    transparent_crc(g_69, "g_69", print_hash_value);
    transparent_crc(g_71, "g_71", print_hash_value);
    transparent_crc(g_138, "g_138", print_hash_value);
    transparent_crc(g_149.f0, "g_149.f0", print_hash_value);
    transparent_crc(g_154.f0, "g_154.f0", print_hash_value);
    transparent_crc(g_154.f1, "g_154.f1", print_hash_value);
    transparent_crc(g_178, "g_178", print_hash_value);
    transparent_crc(g_193, "g_193", print_hash_value);
    transparent_crc(g_198, "g_198", print_hash_value);
    transparent_crc(g_277.f0, "g_277.f0", print_hash_value);
    transparent_crc(g_277.f1, "g_277.f1", print_hash_value);
    transparent_crc(g_400, "g_400", print_hash_value);
    transparent_crc(g_412, "g_412", print_hash_value);
    transparent_crc(g_513, "g_513", print_hash_value);
    transparent_crc(g_516.f0, "g_516.f0", print_hash_value);
    transparent_crc(g_516.f1, "g_516.f1", print_hash_value);
    transparent_crc(g_524.f0, "g_524.f0", print_hash_value);
    transparent_crc(g_524.f1, "g_524.f1", print_hash_value);
    transparent_crc(g_544, "g_544", print_hash_value);
    transparent_crc(g_551.f0, "g_551.f0", print_hash_value);
    transparent_crc(g_551.f1, "g_551.f1", print_hash_value);
    transparent_crc(g_557, "g_557", print_hash_value);
    transparent_crc(g_600, "g_600", print_hash_value);
    platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
    return 0;
}

/************************ statistics *************************
XXX max struct depth: 1
breakdown:
   depth: 0, occurrence: 82
   depth: 1, occurrence: 8
XXX total union variables: 0

XXX max expression depth: 25
breakdown:
   depth: 1, occurrence: 100
   depth: 2, occurrence: 13
   depth: 3, occurrence: 3
   depth: 4, occurrence: 1
   depth: 7, occurrence: 1
   depth: 8, occurrence: 1
   depth: 10, occurrence: 1
   depth: 12, occurrence: 2
   depth: 13, occurrence: 2
   depth: 15, occurrence: 2
   depth: 18, occurrence: 1
   depth: 25, occurrence: 2

XXX total number of pointers: 409

XXX times a variable address is taken: 349
XXX times a pointer is dereferenced on RHS: 46
breakdown:
   depth: 1, occurrence: 38
   depth: 2, occurrence: 4
   depth: 3, occurrence: 4
XXX times a pointer is dereferenced on LHS: 59
breakdown:
   depth: 1, occurrence: 59
XXX times a pointer is compared with null: 4
XXX times a pointer is compared with address of another variable: 2
XXX times a pointer is compared with another pointer: 1
XXX times a pointer is qualified to be dereferenced: 814

XXX max dereference level: 3
breakdown:
   level: 0, occurrence: 0
   level: 1, occurrence: 150
   level: 2, occurrence: 7
   level: 3, occurrence: 4
XXX number of pointers point to pointers: 29
XXX number of pointers point to scalars: 370
XXX number of pointers point to structs: 10
XXX percent of pointers has null in alias set: 18.8
XXX average alias set size: 1.05

XXX times a non-volatile is read: 197
XXX times a non-volatile is write: 141
XXX times a volatile is read: 18
XXX    times read thru a pointer: 1
XXX times a volatile is write: 9
XXX    times written thru a pointer: 0
XXX times a volatile is available for access: 613
XXX percentage of non-volatile access: 92.6

XXX forward jumps: 0
XXX backward jumps: 1

XXX stmts: 78
XXX max block depth: 3
breakdown:
   depth: 0, occurrence: 16
   depth: 1, occurrence: 17
   depth: 2, occurrence: 16
   depth: 3, occurrence: 29

XXX percentage a fresh-made variable is used: 30.5
XXX percentage an existing variable is used: 69.5
********************* end of statistics **********************/

