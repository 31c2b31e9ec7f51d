// Every operator new of the program (a loaded module's included) goes through
// a counting replacement over malloc (counting_new.cpp), so a benchmark can
// assert that a path allocates nothing.
#pragma once

#include <atomic>
#include <cstddef>

extern std::atomic<size_t> heap_allocations;
