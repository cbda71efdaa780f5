#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QToolButton>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <memory>
#include <ostream>

#include "desk_core.h"
#include "fake_serial_backend.h"
#include "memory_file_store.h"
#include "scripted_dialogs.h"
#include "serial_link.h"
#include "color_button.h"
#include "spin_buttons.h"
#include "tform1.h"
#include "virtual_clock.h"

// Readable failure messages for Qt values.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QColor& c, std::ostream* os) {
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
}

namespace ampdesk::test {

// The band table's controls, found by name as a user finds them by place.
template <class T>
T* control(const TForm1& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}
inline QLineEdit* lineEdit(const TForm1& w, const char* name) {
    return control<QLineEdit>(w, name);
}
inline QCheckBox* checkBox(const TForm1& w, const char* name) {
    return control<QCheckBox>(w, name);
}
inline QComboBox* comboBox(const TForm1& w, const char* name) {
    return control<QComboBox>(w, name);
}
inline QLabel* label(const TForm1& w, const char* name) {
    return control<QLabel>(w, name);
}
inline SpinButtons* spinButtons(const TForm1& w, const char* name) {
    return control<SpinButtons>(w, name);
}

// The main window of one edition on the virtual clock, a scripted dialog
// service, a link on a fake port, files in memory and the ports named here.
struct WindowFixture {
    explicit WindowFixture(Edition edition)
        : link(clock, backend),
          form(std::make_unique<TForm1>(
              edition, WindowServices{clock, dialogs, link, files, [this] { return portNames; }})) {
    }

    ProtocolEngine& engine() { return form->engine(); }

    // Runs the start-up (the groups come up 10 ms after creation).
    void finishStartup() { clock.advance(10); }
    // Closes the start-up search's result, as the user does to get at the
    // editors (edition A: the "关闭" button, edition B: the close box).
    void closeSearchResult() {
        QAbstractButton* close = form->edition() == Edition::A
                                     ? static_cast<QAbstractButton*>(form->RzButton11)
                                     : static_cast<QAbstractButton*>(form->SpeedButton1);
        close->click();
    }

    // Shows the window and makes it active so that focus moves work.
    void showActive() {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }

    template <class T = QWidget>
    T* find(const char* name) const {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Shown as far as the window is concerned (the window itself may be hidden).
    bool shown(const char* name) const {
        QWidget* w = find(name);
        return w && w->isVisibleTo(form.get());
    }

    VirtualClock clock;
    ScriptedDialogs dialogs;
    FakeSerialBackend backend;
    MemoryFileStore files;
    std::optional<std::vector<std::string>> portNames = std::vector<std::string>{};
    SerialLink link;
    std::unique_ptr<TForm1> form;
};

}  // namespace ampdesk::test
