/*
 * Starts the window program as edition B if AMPDESK_EDITION begins with B, otherwise as A, without
 * the program name.
 */
#include <QApplication>

#include "program.h"

// Two levels, so that AMPDESK_EDITION is expanded before # quotes it.
#define AMPDESK_STR2(x) #x
#define AMPDESK_STR(x) AMPDESK_STR2(x)

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    constexpr ampdesk::Edition kEdition =
        AMPDESK_STR(AMPDESK_EDITION)[0] == 'B' ? ampdesk::Edition::B : ampdesk::Edition::A;
    return ampdesk::runProgram(kEdition, QApplication::arguments().mid(1));
}
