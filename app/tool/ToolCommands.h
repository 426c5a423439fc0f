#pragma once
// The commands of orvanta-tool. Each prints its result on standard output (JSON where it is
// data), errors on standard error, and returns 0 on success, 1 on failure, 2 on bad arguments.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta::tool {

struct Command {
    const char* name;
    const char* summary;
    int (*run)(const std::vector<std::string>& args);
};

const std::vector<Command>& Commands();

// The whole text as a finite number, or nothing (the commands' numeric arguments).
std::optional<double> ParseFiniteNumber(std::string_view text);

}  // namespace orvanta::tool
