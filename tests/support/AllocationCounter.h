#pragma once
// Counts heap allocations made through operator new, for tests and benchmarks that show a loop
// allocates nothing. Linking this file replaces the global operator new of the executable.
#include <cstdint>

namespace engine::test {

// Allocations made through operator new since the program started.
uint64_t AllocationCount();

}  // namespace engine::test
