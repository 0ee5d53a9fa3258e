// The current directory's paths, made absolute and normal, as the standard
// library makes them, on random names, from a directory and from the root.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_system.h"

namespace {

TEST(PathNames, AbsoluteAndNormalAsTheStandardLibraryMakesThem) {
    namespace fs = std::filesystem;
    const std::vector<std::string> parts{"a", "bc", "config.dat", ".", "..", "", "x.y", "...", ".a"};
    std::mt19937 rng(2727);
    const fs::path was = fs::current_path();
    // Back where it was even when an assertion ends the test early.
    struct Back {
        fs::path to;
        ~Back() {
            std::error_code ec;
            fs::current_path(to, ec);
        }
    } back{was};
    int compared = 0;
    for (const fs::path& from : {was, fs::path("/")}) {
        fs::current_path(from);
        EXPECT_EQ(platform::inCurrentDirectory("config.dat"), (fs::current_path() / "config.dat").string());
        for (int n = 0; n < 5000; ++n) {
            std::string name = rng() % 4 == 0 ? "/" : "";
            for (int k = 1 + static_cast<int>(rng() % 5); k-- > 0;)
                name += parts[rng() % parts.size()] + (k > 0 || rng() % 4 == 0 ? "/" : "");
            if (name.empty()) continue;
            ++compared;
            ASSERT_EQ(platform::absoluteNormalPath(name), fs::absolute(name).lexically_normal().string())
                << "from " << from << ": " << name;
        }
    }
    EXPECT_GT(compared, 9000);
}

}  // namespace
