// Heap counters for tests and benchmarks that must bound what a piece of code
// allocates. Linking the alloc_counter library replaces the global operator
// new of the whole program with a counting one backed by malloc.
#pragma once

#include <cstdint>

uint64_t heap_allocations();  // calls to operator new so far
uint64_t heap_bytes();        // bytes asked of operator new so far
