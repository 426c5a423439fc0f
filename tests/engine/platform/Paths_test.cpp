/*
 * Checks how the data root, the shipped data folder and the executable folder are resolved. The
 * data root comes from an explicit setting first, then from environment variables, so the tests
 * swap variables through a scoped helper and set or clear the override. Both the environment and
 * the override are shared by the whole process.
 */
#include "engine/platform/Paths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets (or unsets) an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, which must outlive the object; string literals do. The
    // old value is copied, because a later setenv may invalidate what getenv returned. A null
    // value unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty means the variable was not set at all, which differs from being set to an empty
    // string; the destructor unsets it in that case.
    std::optional<std::string> old_;
};

TEST(PathsTest, DataRootFollowsOptionThenXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/pilot", "/xdg/data/Orvanta"},
        {nullptr, "/home/pilot", "/home/pilot/.local/share/Orvanta"},
        {"", "/home/pilot", "/home/pilot/.local/share/Orvanta"},
        // Relative XDG values are not valid base folders.
        {"relative/data", "/home/pilot", "/home/pilot/.local/share/Orvanta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Paths::DataRoot(), std::filesystem::path(c.expected));
        Paths::SetDataRoot("/games/orvanta-data");
        EXPECT_EQ(Paths::DataRoot(), std::filesystem::path("/games/orvanta-data"));
        // An empty path clears the override; without this the next case would read
        // /games/orvanta-data instead of its environment.
        Paths::SetDataRoot({});
    }
}

TEST(PathsTest, RelativeDataDirIsFixedAtTheCurrentFolder) {
    Paths::SetDataRoot("saves/test");
    EXPECT_EQ(Paths::DataRoot(), std::filesystem::current_path() / "saves/test");
}

TEST(PathsTest, ShippedDataFallsBackToTheSourceAssetsAndCanBeOverridden) {
    // Test executables have no data/ folder next to them.
    ASSERT_FALSE(std::filesystem::exists(Paths::ExecutableDir() / "data"));
    EXPECT_EQ(Paths::ShippedDataDir(), std::filesystem::path(ORVANTA_SOURCE_ASSETS));
    Paths::SetShippedDataDir("/tmp/shipped");
    EXPECT_EQ(Paths::ShippedDataDir(), std::filesystem::path("/tmp/shipped"));
}

TEST(PathsTest, ExecutableDirHoldsThisTestProgram) {
    // program_invocation_name may carry a folder part, so only its file name is looked up.
    const std::filesystem::path program = program_invocation_name;
    EXPECT_TRUE(std::filesystem::exists(Paths::ExecutableDir() / program.filename()));
    EXPECT_TRUE(Paths::ExecutableDir().is_absolute());
}

}  // namespace
}  // namespace engine
