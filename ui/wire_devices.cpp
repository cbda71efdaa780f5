/*
 * Connects the form's device controls to the program's controllers in both directions.
 * createDeviceViews gathers control pointers from the form into the views that show search and
 * broadcast state. connectDevicesControls sends clicks, list changes and Enter in the ID fields to
 * the controllers held by DeskCore. The form must have created its controls before either function
 * runs, since the pointers are read at once.
 */
#include "wire_devices.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>

#include "color_button.h"
#include "desk_core.h"
#include "devices_texts.h"
#include "id_entry.h"
#include "picture_box.h"
#include "tform1.h"
#include "typed_key.h"
#include "window_broadcast_view.h"
#include "window_search_view.h"

namespace ampdesk {

namespace {

// The ID fields take digits and backspace; Enter runs the field's button
// instead of being typed. Every other key that types a character is
// discarded, control characters (Ctrl+V, Ctrl+Backspace) included. Keys that
// type nothing (arrows, Delete) and Tab, which moves the focus, pass.
class IdKeyFilter : public QObject {
public:
    // The field becomes the filter's parent and deletes it, which is why callers can create one
    // with a bare new and keep no pointer.
    IdKeyFilter(QLineEdit* field, std::function<void()> confirm)
        : QObject(field), m_confirm(std::move(confirm)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const std::u32string typed = typedCharacters(*static_cast<QKeyEvent*>(event));
        // No characters means a key such as an arrow. Returning false hands the event on to the
        // field.
        if (typed.empty()) return false;
        // Only the first character decides, even if the key press types several.
        switch (IdEntry::filterKey(typed.front())) {
            case IdEntry::KeyAction::Pass:
                return false;
            case IdEntry::KeyAction::Confirm:
                m_confirm();
                // Returning true ends the event here, so the field itself never sees the Enter
                // key.
                return true;
            case IdEntry::KeyAction::Discard:
                return true;
        }
        return true;
    }

private:
    std::function<void()> m_confirm;
};

}  // namespace

// Defined here, where the view headers are included, because destroying a unique_ptr member needs
// the complete type.
DeviceViews::DeviceViews() = default;
DeviceViews::~DeviceViews() = default;

std::unique_ptr<DeviceViews> createDeviceViews(TForm1& form) {
    const bool a = form.edition() == Edition::A;
    auto views = std::make_unique<DeviceViews>();
    WindowSearchView::Controls sc;
    sc.progressBox = form.RzGroupBox3;
    sc.progressBar = form.RzProgressBar2;
    sc.resultBox = form.RzGroupBox2;
    sc.resultLabel = form.RzLabel6;
    sc.resultText = form.Memo1;
    sc.strip = form.GroupBox1;
    sc.connectionBar = form.GroupBox2;
    sc.fileBox = form.GroupBox3;
    sc.eqFrame = form.RzGroupBox8;
    sc.editorsArea = form.RzGroupBox12;
    // N1 is enabled and disabled with the other menus but is absent from shownMenus, so revealing
    // the main groups does not touch it.
    sc.menus = {form.N1, form.N112, form.N6};
    sc.shownMenus = {form.N112, form.N6};
    sc.editionA = a;
    views->search = std::make_unique<WindowSearchView>(sc);
    views->broadcast = std::make_unique<WindowBroadcastView>(
        WindowBroadcastView::Controls{form.Button3, form.Image15, form.GroupBox2, form.GroupBox3,
                                      form.RzLabel10, form.RzComboBox6, form.RzButton8, a});
    return views;
}

// Call this once for each form. A second call would connect the buttons again, and one click would
// then run its handler twice.
void connectDevicesControls(TForm1& form, DeskCore& core) {
    auto onClick = [&form](QAbstractButton* b, auto&& handler) {
        // A null button is skipped. The form is the connection's context object, so the connection
        // ends when the form is destroyed.
        if (b) QObject::connect(b, &QAbstractButton::clicked, &form, handler);
    };
    // The handlers below capture these local references, which stay bound to the core's
    // controllers after this function returns. The core must therefore exist as long as the form
    // can send signals.
    ConnectionController& connection = core.connection();
    onClick(form.Button3, [&connection] { connection.Button3Click(); });
    // This signal also fires when code changes the index, so updates that only display a value
    // have to block it.
    QObject::connect(form.RzComboBox6, &QComboBox::currentIndexChanged, &form,
                     [&connection](int index) { connection.RzComboBox6Change(index); });

    SearchController& search = core.search();
    onClick(form.Button8, [&search] { search.Button8Click(); });
    onClick(form.Button2, [&search] { search.Button2Click(); });
    onClick(form.Button9, [&search] { search.Button9Click(); });
    onClick(form.SpeedButton1, [&search] { search.closeResultClick(); });
    if (form.edition() == Edition::A)
        onClick(form.RzButton11, [&search] { search.closeResultClick(); });

    IdAssignmentController& ids = core.idAssignment();
    QLineEdit* idField = form.RzEdit2;
    // The field is read when the handler runs, not when it is connected. The button and the Enter
    // key share this one handler, so both submit the same text.
    auto assign = [&ids, idField] { ids.Button1Click(idField->text().toStdString()); };
    onClick(form.Button1, assign);
    new IdKeyFilter(idField, assign);
    onClick(form.RzButton8, [&ids] { ids.RzButton8Click(); });

    InitialDataController& initial = core.initialData();
    QLineEdit* sourceField = form.RzEdit3;
    auto copyFromAmplifier = [&initial, sourceField] {
        initial.Button10Click(sourceField->text().toStdString());
    };
    onClick(form.Button10, copyFromAmplifier);
    // The source field gets its own filter, with Enter tied to the copy and not to the ID
    // assignment.
    new IdKeyFilter(sourceField, copyFromAmplifier);
    onClick(form.Button11, [&initial] { initial.Button11Click(); });
    onClick(form.SpeedButton3, [&initial] { initial.SpeedButton3Click(); });

    const Edition ed = form.edition();
    Dialogs& dialogs = form.services().dialogs;
    // The edition is captured by value and the message is put together when the menu item is
    // chosen.
    QObject::connect(form.versionItem, &QAction::triggered, &form, [&dialogs, ed] {
        dialogs.showMessage(devicesText(DevicesText::VersionLine1, ed) + "\n" +
                            devicesText(DevicesText::VersionLine2, ed));
    });
}

}  // namespace ampdesk
