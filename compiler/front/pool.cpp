// The two memory pools: every compiler record comes from one of them and is
// given back only when its whole pool is released.
#include "vonk.h"

#include <cstdlib>

namespace vonk {

namespace {

// A block of the chain: the link word, then (at block_header) the usable bytes.
struct pool_block {
    pool_block *next;
};

struct memory_pool {
    pool_block *chain = nullptr;     // newest block first
    int block_count = 0;             // blocks obtained since the last release
    unsigned char *free_ptr = nullptr;
    std::size_t free_left = 0;
};

memory_pool pools[2];

// Records of every kind are placed in pools, so sizes are rounded to the
// host's strictest alignment (the records hold pointers and doubles).
constexpr std::size_t pool_align = alignof(std::max_align_t);
constexpr std::size_t block_header = (sizeof(pool_block) + pool_align - 1) & ~(pool_align - 1);

// Reports exhausted memory for the pool and ends the run.
[[noreturn]] void pool_exhausted(pool_kind kind)
{
    int mine = pools[kind].block_count * 4;
    int other = pools[1 - kind].block_count * 4;
    report_message(kind == pool_global ? 161 : 156, mine, other);
    end_run(1);
}

// Hands out size bytes from the pool, chaining a new block when the newest
// one has too little left (the rest of that block is abandoned).
void *pool_alloc_in(pool_kind kind, std::size_t size)
{
    memory_pool &pool = pools[kind];
    if (size > (std::size_t(-1) >> 2))
        pool_exhausted(kind);
    size = (size + pool_align - 1) & ~(pool_align - 1);
    if (size == 0)
        size = pool_align;
    if (pool.free_left < size) {
        std::size_t usable = size > pool_block_size ? size : pool_block_size;
        auto *block = static_cast<pool_block *>(std::malloc(block_header + usable));
        if (!block)
            pool_exhausted(kind);
        block->next = pool.chain;
        pool.chain = block;
        ++pool.block_count;
        pool.free_ptr = reinterpret_cast<unsigned char *>(block) + block_header;
        pool.free_left = usable;
    }
    void *result = pool.free_ptr;
    pool.free_ptr += size;
    pool.free_left -= size;
    return result;
}

void pool_release(pool_kind kind)
{
    memory_pool &pool = pools[kind];
    while (pool.chain) {
        pool_block *next = pool.chain->next;
        std::free(pool.chain);
        pool.chain = next;
    }
    pool = memory_pool{};
}

} // namespace

pool_kind pool_mode = pool_global;

void *pool_alloc(std::size_t size) { return pool_alloc_in(pool_mode, size); }
void *pool_alloc_global(std::size_t size) { return pool_alloc_in(pool_global, size); }
void *pool_alloc_local(std::size_t size) { return pool_alloc_in(pool_local, size); }
void pool_release_local() { pool_release(pool_local); }
void pool_release_global() { pool_release(pool_global); }
int pool_block_count(pool_kind pool) { return pools[pool].block_count; }

} // namespace vonk
