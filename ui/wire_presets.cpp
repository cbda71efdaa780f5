#include "wire_presets.h"

#include <QComboBox>
#include <QPushButton>

#include "color_button.h"
#include "desk_core.h"
#include "tform1.h"
#include "window_presets_view.h"

namespace ampdesk {

void connectPresetControls(TForm1& form, DeskCore& core) {
    auto* view = new WindowPresetsView(
        WindowPresetsView::Controls{form.RzComboBox10, form.RzComboBox11, form.RzEdit1,
                                    [&core] { core.panels().ClosePanel(); }},
        &form);
    view->bind(core.presets());
    core.bindPresetsView(view);

    auto onClick = [view](QAbstractButton* button, auto&& handler) {
        QObject::connect(button, &QAbstractButton::clicked, view, handler);
    };
    PresetTransfer& presets = core.presets();
    onClick(form.RzButton9, [&presets] { presets.RzButton9Click(); });
    onClick(form.RzButton10, [&presets] { presets.RzButton10Click(); });
    QObject::connect(form.RzComboBox11, &QComboBox::currentIndexChanged, view,
                     [&presets](int index) { presets.RzComboBox11Change(index); });

    SingleGroupTransfer& single = core.singleGroup();
    onClick(form.Button6, [&single] { single.Button6Click(); });
    onClick(form.Button7, [&single] { single.Button7Click(); });
    EightGroupTransfer& eight = core.eightGroups();
    onClick(form.Button4, [&eight] { eight.Button4Click(); });
    onClick(form.Button5, [&eight] { eight.Button5Click(); });
}

}  // namespace ampdesk
