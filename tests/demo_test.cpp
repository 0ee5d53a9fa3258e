// The demo level is the editor's own work: its key script makes it byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/test_support.h"

namespace {

std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::string(VEXO_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Demo, KeyScriptMakesTheDemoLevel) {
    vt::Sandbox box;
    vt::Run run = vt::runHeadless(box, sourceFile("demo/make_demo.keys"));
    EXPECT_EQ(run.status, 0);
    const std::string demo = sourceFile("demo/levels/level999.dat");
    ASSERT_FALSE(demo.empty());
    EXPECT_EQ(box.readLevel("999"), demo);
}

}  // namespace
