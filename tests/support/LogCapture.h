#pragma once
// Collects the engine log lines written while it exists, for assertions on diagnostics.
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Every line as written, with its "Warning: " or "Error: " prefix.
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether any line contains the text; how many lines do.
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    // Every line, each ended by a line break, for failure messages.
    std::string text() const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int sinkId_ = 0;
};

}  // namespace engine::test
