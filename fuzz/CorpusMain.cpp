// The main of a fuzz target built without the compiler's fuzzer: feeds the target every file
// named on the command line (folders: every file in them, in name order), then, with
// "--variations N", N variations of each made from it by a fixed-seed random source (bytes
// flipped, dropped, repeated or replaced by ones loaders find hard, cuts, splices of two files),
// so the targets still run, the same way every time, where no fuzzer is at hand.
//   fuzz_design [--variations N] FILE|FOLDER...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Supplied by the fuzz target this main is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// PCG32: small, and the same sequence everywhere.
class Pcg {
public:
    // The output is mixed from the old state while the state moves on. The top five bits choose a
    // rotation of 0 to 31; the mask on the left shift turns 32 into 0 when the rotation is 0, as
    // shifting a 32-bit value by 32 is undefined.
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const auto shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32 - rot) & 31));
    }
    // An empty range gives 0 without drawing a number, so callers must still check for empty data
    // before indexing.
    size_t Below(size_t n) { return n == 0 ? 0 : Next() % n; }

private:
    uint64_t state_ = 0x853c49e6748fea9bull;
};

using Bytes = std::vector<uint8_t>;

const char* const kTokens[] = {"{", "}", "[", "]", "\"", ",", ":", "\\", "\\u0000", "\\ud800", "1e400", "-1e400",
                               "NaN", "null", "true", "2147483648", "-2147483649", "18446744073709551616",
                               "0.0000001e-400", "\xff", "\xc3", "\xed\xa0\x80", "\0", "\n", "\r\n", "#", "wait ",
                               "press ", "\"Parts\":", "\"id\":", "\"id_connected\":[", "IHDR", "IDAT", "IEND"};

// Applies one to four random edits to a copy of the input. The result may equal the input, since
// some edits do nothing at the end of the data or on empty data. Adding, removing or reordering
// draws changes every variation that follows, because one generator serves the whole run.
Bytes Vary(const Bytes& input, const Bytes& other, Pcg& random) {
    Bytes out = input;
    const int edits = 1 + static_cast<int>(random.Below(4));
    for (int e = 0; e < edits; ++e) {
        // May equal the size, so that insertions can also land at the end; the cases that remove
        // or repeat bytes test for it.
        const size_t at = random.Below(out.size() + 1);
        switch (random.Below(7)) {
            case 0:
                if (!out.empty()) out[random.Below(out.size())] ^= static_cast<uint8_t>(1u << random.Below(8));
                break;
            case 1:
                if (at < out.size()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(std::min(out.size(), at + 1 + random.Below(16))));
                break;
            case 2: {
                const char* token = kTokens[random.Below(std::size(kTokens))];
                // The token holding a NUL byte would measure 0 with strlen, so it is given length
                // 1.
                const size_t length = token[0] == '\0' ? 1 : std::strlen(token);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), token, token + length);
                break;
            }
            case 3: out.resize(at); break;
            case 4:
                if (at < out.size()) {
                    const size_t length = std::min(out.size() - at, 1 + random.Below(64));
                    // Copied first, because a vector must not insert a range of its own elements.
                    // With up to 64 bytes and 7 copies, this adds at most 448 bytes.
                    const Bytes piece(out.begin() + static_cast<std::ptrdiff_t>(at), out.begin() + static_cast<std::ptrdiff_t>(at + length));
                    for (size_t k = random.Below(8); k > 0; --k) out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), piece.begin(), piece.end());
                }
                break;
            case 5:
                if (!other.empty()) {
                    // Keeps the first part of this input and appends the tail of the other; the
                    // two cut points are independent.
                    const size_t from = random.Below(other.size());
                    out.resize(at);
                    out.insert(out.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
                break;
            default:
                if (!out.empty()) out[random.Below(out.size())] = static_cast<uint8_t>(random.Next());
        }
    }
    return out;
}

bool ReadAll(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long variations = 0;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--variations" && i + 1 < argc) {
            // Text that is not a number gives 0, and then the files run unchanged. As the last
            // argument, without a number, the option is taken for a file name.
            variations = std::strtol(argv[++i], nullptr, 10);
        } else if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> inside;
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file()) inside.push_back(entry.path());
            // Directory iteration has no specified order, and the order of files decides which
            // random numbers each one gets.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: %s [--variations N] FILE|FOLDER...\n", argv[0]);
        return 2;
    }
    // Everything is loaded before the first run, since any file can be drawn as the second half of
    // a splice. One unreadable file stops the program before the target is called.
    std::vector<Bytes> inputs;
    for (const auto& file : files) {
        Bytes bytes;
        if (!ReadAll(file, bytes)) {
            std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
            return 2;
        }
        inputs.push_back(std::move(bytes));
    }
    Pcg random;
    long runs = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        // For an empty file the pointer may be null with size 0, so the target has to accept that.
        LLVMFuzzerTestOneInput(inputs[i].data(), inputs[i].size());
        ++runs;
        for (long v = 0; v < variations; ++v, ++runs) {
            // The partner may be the input itself, which is the case whenever there is a single
            // file.
            const Bytes varied = Vary(inputs[i], inputs[random.Below(inputs.size())], random);
            LLVMFuzzerTestOneInput(varied.data(), varied.size());
        }
    }
    // Reached once the target has returned from all runs; a crash or abort ends the process
    // earlier. Three files with 100 variations count as 3 * 101 = 303 inputs.
    std::printf("%ld inputs from %zu files run without a fault\n", runs, inputs.size());
    return 0;
}
