// Fuzz target: LoadPicture (fuzz/Loaders.h) on whatever bytes the fuzzer makes.
#include <cstddef>
#include <cstdint>

#include "fuzz/Loaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvanta::hardening::LoadPicture({data, size});
    return 0;
}
