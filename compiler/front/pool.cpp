// The two memory pools: every compiler record comes from one of them and is
// given back only when its whole pool is released.
#include "vonk.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace vonk {

namespace {

// A block of the chain: the link word, then (at block_header) the usable bytes.
struct pool_block {
    pool_block *next;
    bool from_region;        // cut from a region, not from the host allocator
};

struct memory_pool {
    pool_block *chain = nullptr;     // newest block first
    int block_count = 0;             // blocks obtained since the last release
    unsigned char *free_ptr = nullptr;
    std::size_t free_left = 0;
};

memory_pool pools[pool_kind_count];

constexpr std::size_t block_header = (sizeof(pool_block) + pool_align - 1) & ~(pool_align - 1);

// Where the blocks come from. Blocks of the standard size are cut from large
// regions of the host's memory that the host may back with large pages, and
// given back blocks are kept for reuse: a translation unit of some hundred
// thousand declarations takes tens of thousands of blocks, and taking each
// page from the host one at a time costs more than the compiling. Larger
// blocks come from the host allocator itself.
constexpr std::size_t standard_block = block_header + pool_block_size;
constexpr std::size_t region_size = std::size_t(2) << 20;

struct block_source {
    unsigned char *next = nullptr;   // uncut part of the newest region
    std::size_t left = 0;
    pool_block *spare = nullptr;     // standard blocks given back
};
block_source source;

// size bytes (a multiple of region_size) of fresh host memory aligned to
// region_size, so that the host can back them with large pages; nullptr when
// the host has no memory left.
unsigned char *map_large_pages(std::size_t size)
{
    void *p = mmap(nullptr, size + region_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    // The unused head and tail of the mapping go back.
    auto start = reinterpret_cast<std::uintptr_t>(p);
    std::uintptr_t aligned = (start + region_size - 1) & ~(region_size - 1);
    if (aligned > start)
        munmap(p, aligned - start);
    std::uintptr_t tail = aligned + size;
    std::uintptr_t end = start + size + region_size;
    if (end > tail)
        munmap(reinterpret_cast<void *>(tail), end - tail);
#ifdef MADV_HUGEPAGE
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<unsigned char *>(aligned);
}

// A new region; nullptr when the host has no memory left.
unsigned char *new_region()
{
#ifdef __SANITIZE_ADDRESS__
    // Under the address checker every block comes from the host allocator,
    // where the checker sees it.
    return nullptr;
#endif
    return map_large_pages(region_size);
}

// A block of the given size in bytes, header included; nullptr when the
// host has no memory left.
pool_block *obtain_block(std::size_t bytes)
{
    pool_block *b = nullptr;
    if (bytes == standard_block && source.spare) {
        b = source.spare;
        source.spare = b->next;
    } else if (bytes == standard_block && (source.left >= standard_block || (source.next = new_region()))) {
        if (source.left < standard_block)
            source.left = region_size;
        b = reinterpret_cast<pool_block *>(source.next);
        source.next += standard_block;
        source.left -= standard_block;
    } else {
        b = static_cast<pool_block *>(std::malloc(bytes));
        if (b)
            b->from_region = false;
        return b;
    }
    b->from_region = true;
    return b;
}

// Gives a block back: standard ones from a region are kept for reuse.
void give_back_block(pool_block *b)
{
    if (b->from_region) {
        b->next = source.spare;
        source.spare = b;
        return;
    }
    std::free(b);
}

// Reports exhausted memory for the pool and ends the run.
[[noreturn]] void pool_exhausted(pool_kind kind)
{
    int global = pool_block_count(pool_global) * 4;
    int local = pool_block_count(pool_local) * 4;
    if (kind == pool_global)
        report_message(161, global, local);
    else
        report_message(156, local, global);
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
        auto *block = obtain_block(block_header + usable);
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
        give_back_block(pool.chain);
        pool.chain = next;
    }
    pool = memory_pool{};
}

} // namespace

pool_kind pool_mode = pool_global;

namespace {

constexpr std::size_t big_threshold = std::size_t(256) << 10;   // smaller arrays come from the host allocator

std::size_t big_mapping_size(std::size_t bytes) { return (bytes + region_size - 1) & ~(region_size - 1); }

} // namespace

void *big_alloc(std::size_t bytes)
{
#ifndef __SANITIZE_ADDRESS__
    if (bytes >= big_threshold) {
        void *p = map_large_pages(big_mapping_size(bytes));
        if (!p)
            throw std::bad_alloc();
        return p;
    }
#endif
    void *p = std::malloc(bytes ? bytes : 1);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void big_free(void *p, std::size_t bytes)
{
    if (!p)
        return;
#ifndef __SANITIZE_ADDRESS__
    if (bytes >= big_threshold) {
        munmap(p, big_mapping_size(bytes));
        return;
    }
#endif
    std::free(p);
}

void *pool_alloc(std::size_t size) { return pool_alloc_in(pool_mode, size); }
void *pool_alloc_global(std::size_t size) { return pool_alloc_in(pool_global, size); }
void *pool_alloc_local(std::size_t size) { return pool_alloc_in(pool_local, size); }
void *pool_alloc_items(std::size_t size) { return pool_alloc_in(pool_items, size); }
void pool_release_local()
{
    pool_release(pool_local);
    pool_release(pool_code);
    pool_release(pool_items);
}
void pool_release_global() { pool_release(pool_global); }
int pool_block_count(pool_kind pool)
{
    if (pool == pool_global)
        return pools[pool_global].block_count;
    return pools[pool_local].block_count + pools[pool_code].block_count + pools[pool_items].block_count;
}

} // namespace vonk
