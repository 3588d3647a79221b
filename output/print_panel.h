// The print and preview panel of the view windows: one object that puts its controls on a host
// window beside the host's grid and keeps the host's print state.
//
//   class w_class_query : public Window {
//       DataWindow* dw_1 = nullptr;
//       std::unique_ptr<PrintPanel> panel;  // goes before the grid, which the window owns
//       void on_create() override {
//           ...
//           panel = std::make_unique<PrintPanel>(*this, *dw_1, PrintPanel::Host{"cb_7", "关闭"});
//           panel->place_column(3666, 256);
//           panel->place_buttons(cb_5_x, cb_7_x, row_y);
//       }
//   };
//
// The column, top to bottom: "打印预览" (preview in the grid's place), "显示标尺" (rulers),
// "字体缩放：" with "<" [percent] ">" (font zoom, steps of 5, 50..999), "显示比例：" with a list
// of preview zooms, " 横向打印" (landscape when ticked, portrait when not), "打印机" (the system's
// printer-setup dialog) and "打印参数" (w_print_setup). Below the grid: "打印" and the close
// button, whose name and caption the host gives; a host may have "打印" close the window after
// printing.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "runtime/ui/controls.h"
#include "runtime/print/print_surface.h"

namespace orv {

class DataWindow;
class Window;

// What a window keeps between "打印参数" and "打印": mode 1 all pages, 2 a page range, 3 the
// current row's page; the range typed in mode 2; the copies.
struct PrintState {
    int ii_print_mode = 1;
    QString is_print_range = QStringLiteral("0");
    int ii_print_copies = 1;
};

// The panel's rules, for windows that lay out their own panel controls (several panels on one
// grid, say):
// "打印参数": opens w_print_setup over `host` and takes its answer into `state` and the surface
// (copies at once, at least 1; "全部" clears the page range; "当前页" sets the page of the grid's
// current row, the first page without one; a typed range waits for print_with). False when the
// dialog was cancelled: nothing changes then.
bool ask_print_options(Window& host, PrintState& state, PrintSurface& surface);
// "打印": applies a typed range (and the copies again when `apply_copies`), then prints.
int print_with(const PrintState& state, PrintSurface& surface, bool apply_copies);
// The font-zoom box committed: an empty box zooms to 100 and stays empty; a value below 50 is
// written back as "50".
void apply_font_zoom(EditMask& box, PrintSurface& surface);
// "<" and ">": steps the box's value by `step` (an empty box counts as 100; 999 at most) and
// applies it.
void step_font_zoom(EditMask& box, PrintSurface& surface, int step);
// The preview-zoom list's text: the number in front of "%" (or the whole text); a value that is not
// positive is ignored.
void apply_preview_zoom(const QString& list_text, PrintSurface& surface);
// "打印机": the system's printer-setup dialog, then the list's zoom applied again.
void printer_setup(PrintSurface& surface, const QString& list_text);

// One column of the panel's controls on a host window, under the names the host gives, acting on
// a print surface and a print state that live elsewhere (in a PrintPanel, or in a window that
// carries several columns over one grid). A column may use the list of preview zooms of another
// column instead of a list of its own, and may lack parts: a part whose name is empty is not made.
class PanelColumn {
public:
    struct Names {
        QString preview = QStringLiteral("cbx_2");
        QString rulers = QStringLiteral("cbx_rule");
        QString font_label = QStringLiteral("st_font");
        QString font_box = QStringLiteral("em_1");
        QString step_down = QStringLiteral("cb_1");
        QString step_up = QStringLiteral("cb_3");
        QString scale_label = QStringLiteral("st_scale");
        QString zoom_list = QStringLiteral("ddlb_pre");
        QString landscape = QStringLiteral("cbx_1");
        QString printer = QStringLiteral("cb_printer");
        QString options = QStringLiteral("cb_option");
    };

    PanelColumn(Window& host, PrintSurface& surface, PrintState& state, const Names& names,
                DropDownListBox* shared_zoom_list = nullptr);
    PanelColumn(const PanelColumn&) = delete;
    PanelColumn& operator=(const PanelColumn&) = delete;

    // The column with its top-left corner (the preview box) at x, y (layout units).
    void place(int x, int y);
    // Every part at the one point x, y, each keeping its size (a column placed out of sight).
    void place_at_one_point(int x, int y);
    // The background of the column's labels and check boxes.
    void set_label_background(long color);
    // The list of preview zooms that "打印机" applies again after the printer setup (the column's
    // own list unless set).
    void set_printer_list(DropDownListBox* list) { printer_list_ = list; }

    CheckBox* preview = nullptr;          // "打印预览"
    CheckBox* rulers = nullptr;           // "显示标尺"
    StaticText* font_label = nullptr;     // "字体缩放："
    EditMask* font_box = nullptr;         // the font zoom, "###"
    CommandButton* step_down = nullptr;   // "<"
    CommandButton* step_up = nullptr;     // ">"
    StaticText* scale_label = nullptr;    // "显示比例："
    DropDownListBox* zoom_list = nullptr; // "500%" … "10%", typing allowed (maybe another column's)
    CheckBox* landscape = nullptr;        // " 横向打印"
    CommandButton* printer = nullptr;     // "打印机"
    CommandButton* options = nullptr;     // "打印参数"

private:
    // The labels and check boxes, which share their text colour and background.
    std::vector<Control*> labels() const;
    bool own_list_ = true;
    DropDownListBox* printer_list_ = nullptr;
};

class PrintPanel {
public:
    struct Host {
        QString close_name = QStringLiteral("cb_7");
        QString close_caption = QStringLiteral("关闭");
        bool print_closes = false;  // "打印" applies the copies again, prints and closes the window
        QString print_name = QStringLiteral("cb_5");  // the name of "打印"
        PanelColumn::Names names{};                   // the names of the column's controls
    };

    PrintPanel(Window& host, DataWindow& grid, const Host& setup);
    PrintPanel(const PrintPanel&) = delete;
    PrintPanel& operator=(const PrintPanel&) = delete;

    // The column of controls with its top-left corner (the preview box) at x, y (layout units).
    void place_column(int x, int y);
    // "打印" and the close button in the row below the grid.
    void place_buttons(int print_x, int close_x, int y);
    // Size of the column in layout units.
    static constexpr int kColumnWidth = 686;
    static constexpr int kColumnHeight = 964;

    PrintSurface& surface() { return surface_; }

    PrintState state;

private:
    Window& host_;
    Host setup_;
    PrintSurface surface_;
    PanelColumn column_;

public:
    CheckBox* cbx_2 = column_.preview;               // "打印预览"
    CheckBox* cbx_rule = column_.rulers;             // "显示标尺"
    StaticText* st_font = column_.font_label;        // "字体缩放："
    EditMask* em_1 = column_.font_box;               // the font zoom, "###"
    CommandButton* cb_1 = column_.step_down;         // "<"
    CommandButton* cb_3 = column_.step_up;           // ">"
    StaticText* st_scale = column_.scale_label;      // "显示比例："
    DropDownListBox* ddlb_pre = column_.zoom_list;   // "500%" … "10%", typing allowed
    CheckBox* cbx_1 = column_.landscape;             // " 横向打印"
    CommandButton* cb_printer = column_.printer;     // "打印机"
    CommandButton* cb_option = column_.options;      // "打印参数"
    CommandButton* cb_5 = nullptr;                   // "打印"
    CommandButton* cb_close = nullptr;               // the host's close button
};

}  // namespace orv
