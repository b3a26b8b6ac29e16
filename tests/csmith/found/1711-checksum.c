/* csmith seed 1711: checksum ours 'checksum = 7A0C15EF', gcc 'checksum = 2ADFB13D'; zarn options: -O (also without); reduced by creduce (stopped early). Open: g_100.f0 is never written, yet our run hashes it to FFFFFFFF. */
#include "csmith.h"
 /* S0 wraps one int32. g_100 is its instance, and its f0 is the only value main feeds to the
    checksum. */
 struct S0 {
      int32_t  f0;
   };
    static uint32_t g_14 = 0xBC106EC6;
    static uint32_t g_20 = 0U;
    static int16_t g_68 = 0xAC17;
    static int32_t g_70 = 1;
    static int32_t g_89 = (-1);
    static int32_t *g_91 = &g_70;
    static struct S0 g_100 = {
  0};
    static struct S0 * volatile g_99 = &g_100;
    static int8_t g_117 = (-6);
    static int32_t g_132 = 0x049B5B57;
    static uint8_t g_133 = 0xF2;
    static uint16_t g_146 = 1U;
    static volatile int32_t g_167 = 0x676C2307;
    static volatile int16_t g_170 = 0x0937;
    static uint32_t g_190 = 0x363C4F9E;
    static uint32_t *g_195 = &g_20;
    static uint32_t **g_194 = &g_195;
    static uint32_t ***g_193 = &g_194;
    static uint16_t g_242 = 0x0374;
    static volatile int32_t g_253 = 0x4DEBD41B;
    static volatile int32_t * volatile g_252 = &g_253;
    static volatile int32_t *g_281 = (void*)0;
    static int16_t  func_8(uint8_t  p_9, int32_t  p_10, const uint16_t  p_11, uint8_t  p_12, const uint8_t  p_13);
    static uint16_t  func_17(uint32_t  p_18);
    /* Evaluates one condition for its side effects. If it is true, it runs a loop over g_190 and a
       branch that writes l_223. Either way it returns g_89, which nothing here writes. */
    static int32_t  func_1(void) {
        uint32_t *l_19 = &g_20;
       uint16_t *l_145 = &g_146;
       int32_t l_147 = (-1);
       int32_t l_223 = 0xD9D65D8E;
       /* Inside the arguments, (*l_19) = g_14 stores into g_20 before func_17 receives the value.
          g_146, which starts at 1, is then XORed with func_17's result 0x5B57, giving 0x5B56. */
       if ((safe_sub_func_int32_t_s_s(((((safe_mul_func_int8_t_s_s(((safe_div_func_int16_t_s_s(func_8((g_14 >= g_14), (((safe_sub_func_uint16_t_u_u(g_14, (((((*l_145) ^= func_17(((*l_19) = g_14))) ^ l_147) | g_117) ^ 0x8E))) ^ l_147) , l_147), g_117, g_14, l_147), 0xFFDE)) && (*g_195)), 255U)) >= 0x20BE) <= 0U) >= 3U), g_117)))     {
          for (g_190 = 2;
  (g_190 < 30);
  g_190 = safe_add_func_uint8_t_u_u(g_190, 3))         {
              int32_t *l_200 = &g_100.f0;
         }
          if ((safe_mod_func_int8_t_s_s(((g_100.f0 <= (safe_sub_func_int8_t_s_s(g_70, (l_223 = (safe_sub_func_uint16_t_u_u(((((((void*)0 != &g_91) , 0x1462) , &g_170) == &g_68) ^ 0x2A6C9F1C), g_167)))))) <= g_68), 0x24)))         {
              uint32_t **l_251 = &l_19;
         }
          else         {
              const struct S0 l_283 = {-1};
         }
      }
       return g_89;
   }
    /* Ignores every parameter and returns g_70, which is 1, narrowed to int16_t. */
    static int16_t  func_8(uint8_t  p_9, int32_t  p_10, const uint16_t  p_11, uint8_t  p_12, const uint8_t  p_13) {
       int32_t *l_150 = &g_70;
       return (*l_150);
   }
    /* Ignores p_18 and returns g_132 narrowed to uint16_t, keeping its low 16 bits, 0x5B57. */
    static uint16_t  func_17(uint32_t  p_18) {
       int32_t *l_142 = &g_132;
       return (*l_142);
   }
    /* Builds the CRC table first, runs func_1, hashes only g_100.f0, and hands platform_main_end
       the complemented CRC. print_hash_value stays 0 because argc and argv are never read. */
    int main (int argc, char* argv[]) {
       int print_hash_value = 0;
       crc32_gentab();
       func_1();
       transparent_crc(g_100.f0, "g_100.f0", print_hash_value);
       platform_main_end(crc32_context ^ 0xFFFFFFFFUL, print_hash_value);
       return 0;
   }
