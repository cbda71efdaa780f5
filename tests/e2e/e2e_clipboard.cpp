// Prints the text on the X display's clipboard, for the end-to-end tests to
// read what the program shows in a text control after they copied it there
// with the keyboard (no tool for this is among the test machine's packages).
// Exit status 1 when the clipboard holds no text.

#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return 1;
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
