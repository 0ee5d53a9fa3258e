/*
 * Turns a failure number into lines for the user and decides whether editing goes on.
 * handleFailure goes by the loading flags and leaves what it does not settle itself to
 * reportFailure, which the open and save keys also call directly and which ends nothing.
 */
#include "core/error_handler.h"

#include <string>

#include "core/activity.h"
#include "model/model.h"
#include "platform/number_text.h"
#include "platform/failure.h"
#include "platform/text_grid.h"
#include "platform/standard_error.h"

namespace core {

using namespace model;

namespace {

// One line on the page and, so it outlives the window, on standard error.
void say(const std::string& text, const float* number = nullptr) {
    // With a number the line is left open, so that the number follows on it.
    platform::printText(text, number == nullptr);
    std::string line = text;
    if (number) {
        platform::printNumber(*number, true);
        line += platform::printForm(*number);
    }
    platform::sayOnStandardError(line + '\n');
}

}  // namespace

void reportFailure(int number) {
    const float n = static_cast<float>(number);
    if (editor.loadingLevel == 1 && number == platform::err::pathNotFound) {
        say("Error #: ", &n);
        say("Wrong install Path");
        say("Start Vexo.exe first and configure your install Path!!");
        fileFailureSaid();
        return;
    }
    say("Some Fuckin' Error :", &n);
    fileFailureSaid();
}

bool handleFailure(int number) {
    // Tested before the level's flag: a missing config file ends the program even if loadingLevel
    // is 1 too.
    if (editor.loadingConfig == 1) {
        const float n = static_cast<float>(number);
        say("Error #: ", &n);
        say("Start Vexo.exe first and configure your install Path!!");
        fileFailureSaid();
        return false;
    }
    if (number == platform::err::fileNotFound && editor.loadingLevel == 1) {
        fileFailureSaid(false);  // level 999 missing at start: an empty level, as expected
        return true;
    }
    reportFailure(number);
    return false;
}

}  // namespace core
