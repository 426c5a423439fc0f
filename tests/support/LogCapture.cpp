/*
 * Registers a log sink that appends each line to lines_ until the destructor removes it; the sink
 * holds this, so it must not outlive the object.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine::test {

LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const {
    // Counts matching lines, not occurrences: a line holding the text twice adds one.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                           [text](const std::string& line) { return line.find(text) != std::string::npos; }));
}

std::string LogCapture::text() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
}

}  // namespace engine::test
