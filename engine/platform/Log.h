#pragma once
// The engine log: plain text lines on standard error and, once opened, in the game's log file.
// Info lines are the message itself; warnings and errors carry a "Warning: " or "Error: " prefix.
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Receives every line as written (prefix included, no line break).
using LogSink = std::function<void(LogLevel, std::string_view line)>;

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Starts copying every line to the file at path, flushed line by line. An existing file of that
    // name is first renamed to "<stem>.prev<extension>" (orvanta.log -> orvanta.prev.log) and missing
    // folders are created. Returns false, and logs the reason, when the file cannot be opened; the
    // log then keeps writing to standard error and the sinks only.
    static bool OpenFile(const std::filesystem::path& path);
    // Stops writing to the log file (if any).
    static void CloseFile();

    // Turns the standard-error copy on or off (on by default; tests turn it off).
    static void SetEcho(bool enabled);

    // Sinks see every line after it was written. A sink may itself log or add and remove sinks;
    // such changes take effect from the next line on.
    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
