/*
 * Routes the program's global new and delete through malloc and free, counting every allocation in
 * one atomic counter.
 */
#include "counting_new.hpp"

#include <cstdlib>
#include <new>

std::atomic<size_t> heap_allocations{0};

void *operator new(size_t size) {
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    // Zero-byte requests ask for one byte, since malloc(0) may return null and would wrongly
    // throw.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
