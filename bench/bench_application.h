#pragma once

#include <QApplication>

// The one QApplication of the benchmark program, on the offscreen platform
// unless another is named. It is never destroyed: at exit Qt's own globals
// (input devices of a shown window) may already be gone.
inline QApplication& benchApplication() {
    static int argc = 1;
    static char name[] = "ampdesk_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
