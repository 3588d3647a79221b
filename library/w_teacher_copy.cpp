#include "library/w_teacher_copy.h"

#include "app/current_set.h"
#include "app/read_failure.h"
#include "runtime/grid/datastore.h"
#include "runtime/ui/message.h"
#include "runtime/ui/units.h"
#include "schema/columns.h"
#include "schema/griddefs.h"

namespace orv {

QString set_filter_text(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("biao_name='") + quoted + QLatin1Char('\'');
}

w_teacher_copy::w_teacher_copy() : Window(WindowKind::Popup) {}

void w_teacher_copy::on_create() {
    set_title(QStringLiteral(" 复制数据窗口"));
    set_icon(QStringLiteral("CAB.ICO"));
    set_style({.title_bar = true, .control_menu = true, .minimize_box = true, .maximize_box = false, .resizable = false});
    resize(1733, 1104);
    const QString song = QStringLiteral("宋体");
    // Made in this order so that the frame lies behind the list and the focus goes from the list
    // to the button.
    gb_1 = add<GroupBox>(QStringLiteral("gb_1"), QStringLiteral(" 请选择数据来源"));
    gb_1->set_geometry(142, 24, 1413, 768);
    gb_1->set_font(song, 10);
    gb_1->set_text_color(rgb(0, 0, 255));
    lb_1 = add<ListBox>(QStringLiteral("lb_1"));
    lb_1->set_geometry(219, 104, 1275, 628);
    lb_1->set_font(song, 10);
    lb_1->set_text_color(rgb(0, 128, 128));
    lb_1->set_sorted(true);
    cb_2 = add<CommandButton>(QStringLiteral("cb_2"), QStringLiteral("确定"));
    cb_2->set_geometry(635, 844, 325, 108);
    cb_2->set_font(song, 10);
    cb_2->set_default(true);
    cb_2->on(QStringLiteral("clicked"), [this] {
        answered_ = true;
        close_with_return(set_filter_text(lb_1->text()));
    });
}

void w_teacher_copy::on_open() {
    center();
    DataStore ds(griddef(QStringLiteral("dw_biaoname")));
    ds.settransobject(sqlca);
    retrieve_or_report(ds);
    // Every set but the one its opener shows (the current set when the opener shows none).
    const QString current = set_of_window(parent_window()).name;
    for (int row = 1; row <= ds.rowcount(); ++row) {
        const QString name = ds.getitemstring(row, col::biao_name);
        if (!name.isNull() && name != current) lb_1->add_item(name);
    }
    lb_1->select_item(0L);
    lb_1->set_focus();
}

void w_teacher_copy::on_close() {
    // The close box is a cancel: no answer, and none that an earlier dialog left.
    if (!answered_) message.clear();
}

}  // namespace orv
