// vexolevel's arguments: help for every verb, refusals of everything else.
#include <gtest/gtest.h>

#include "tests/vexolevel_support.h"

namespace {

TEST(VexolevelUsage, EveryVerbHasItsHelp) {
    vt::Sandbox box;
    struct Case {
        std::vector<std::string> args;
        std::string start;
    };
    // Help is also given when --help follows a file name, as in the check case. Only the start of
    // the output is compared, so the text after the usage line is free to change.
    const Case cases[] = {
        {{"--help"}, "usage: vexolevel VERB ARGUMENTS...\n"},
        {{"render", "--help"}, "usage: vexolevel render LEVEL.dat OUT.png [--scale N]\n"},
        {{"check", "a.dat", "--help"}, "usage: vexolevel check LEVEL.dat...\n"},
        {{"json", "--help"}, "usage: vexolevel json LEVEL.dat\n"},
        {{"dat", "--help"}, "usage: vexolevel dat LEVEL.json OUT.dat\n"},
        {{"--version"}, "vexolevel " VEXO_VERSION "\n"},
    };
    for (const Case& c : cases) {
        const vt::ToolRun run = vt::runVexolevel(box, c.args);
        EXPECT_EQ(run.status, 0) << c.start;
        EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out;
    }
    // No verb, an unknown verb and one argument too many. Status 2 sets wrong usage apart from the
    // 1 of a refused map, and standard output stays empty because a caller may be redirecting it
    // to a file.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"draw", "a.dat"}, {"json", "a.dat", "b.dat"}}) {
        const vt::ToolRun run = vt::runVexolevel(box, args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("usage: vexolevel"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
