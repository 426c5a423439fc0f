// Fuzz target: LoadTranslations (fuzz/Loaders.h) on whatever bytes the fuzzer makes.
#include <cstddef>
#include <cstdint>

#include "fuzz/Loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvanta::hardening::LoadTranslations({data, size});
    return 0;
}
