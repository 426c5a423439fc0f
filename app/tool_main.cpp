#include <cstdio>

int main() {
    std::fputs("Usage: orvanta-tool COMMAND ...\n", stderr);
    return 2;
}
