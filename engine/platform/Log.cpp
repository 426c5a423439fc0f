/*
 * Turns each message into one prefixed line and sends it to stderr, an optional log file and a
 * list of registered callbacks. One shared state, guarded by a single mutex, holds the echo flag,
 * the open file and the callback list. Writing a line prints to the streams under the lock, then
 * calls the callbacks after releasing it, using the list as it stood at that moment. Code that
 * holds the lock must therefore not log, since the mutex is not recursive.
 */
#include "engine/platform/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    LogSink sink;
};
using SinkList = std::vector<SinkEntry>;

struct LogState {
    std::mutex mutex;
    bool echo = true;
    std::FILE* file = nullptr;
    // Replaced, never changed in place, so a line can run the sinks without holding the lock.
    std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
    int nextSinkId = 1;
};

// Built on the first call, so logging also works from the constructors of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

std::string_view Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "Warning: ";
        case LogLevel::Error: return "Error: ";
    }
    // Reached only by a value outside the three enumerators.
    return "";
}

void WriteLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    // Flushed per line, so lines already written are not lost in the stdio buffer if the process
    // crashes.
    std::fflush(stream);
}

// "<folder>/<stem>.prev<extension>"
std::filesystem::path PreviousLogPath(const std::filesystem::path& path) {
    std::filesystem::path previous = path;
    previous.replace_filename(path.stem().string() + ".prev" + path.extension().string());
    return previous;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::string line(Prefix(level));
    line.append(message);

    LogState& state = State();
    std::shared_ptr<const SinkList> sinks;
    {
        std::lock_guard lock(state.mutex);
        if (state.echo) WriteLine(stderr, line);
        if (state.file) WriteLine(state.file, line);
        // Copying the pointer keeps this list alive even if AddSink or RemoveSink swaps in another
        // one meanwhile.
        sinks = state.sinks;
    }
    // With the lock released, a sink may itself log or add and remove sinks without deadlocking.
    for (const SinkEntry& entry : *sinks) entry.sink(level, line);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // Failures are collected here and logged only after the locked block ends, because Warning and
    // Error take the same mutex.
    std::string failure;
    std::string notKeptAside;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        if (state.file) {
            std::fclose(state.file);
            state.file = nullptr;
        }
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            failure = "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
        } else {
            if (std::filesystem::exists(path, ec)) {
                // A log that cannot be kept aside is overwritten rather than losing this run's log.
                std::filesystem::rename(path, PreviousLogPath(path), ec);
                if (ec) notKeptAside = ec.message();
            }
            state.file = std::fopen(path.c_str(), "w");
            // On failure the file stays null, so later lines skip it and still reach stderr and
            // the sinks.
            if (!state.file) failure = std::strerror(errno);
        }
    }
    if (!notKeptAside.empty()) {
        Warning("Cannot keep the previous log as " + PreviousLogPath(path).string() + ": " + notKeptAside);
    }
    if (!failure.empty()) {
        Error("Cannot open the log file " + path.string() + ": " + failure);
        return false;
    }
    return true;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

void Log::SetEcho(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.echo = enabled;
}

int Log::AddSink(LogSink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto sinks = std::make_shared<SinkList>(*state.sinks);
    // Ids count up from 1 and are not reused after a removal.
    const int id = state.nextSinkId++;
    sinks->push_back({id, std::move(sink)});
    state.sinks = std::move(sinks);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto sinks = std::make_shared<SinkList>(*state.sinks);
    // An unknown id removes nothing. A Write that already copied the old list can still call the
    // removed sink.
    std::erase_if(*sinks, [id](const SinkEntry& entry) { return entry.id == id; });
    state.sinks = std::move(sinks);
}

}  // namespace engine
