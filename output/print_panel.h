// The print and preview panel of the view windows: one object that puts its controls on a host
// window beside the host's grid and keeps the host's print state.
//
//   class w_class_query : public Window {
//       std::unique_ptr<DataWindow> dw_1;
//       std::unique_ptr<PrintPanel> panel;  // after the grid: it goes first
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

#include "runtime/controls.h"
#include "runtime/print_surface.h"

namespace orv {

class DataWindow;
class Window;

class PrintPanel {
public:
    struct Host {
        QString close_name = QStringLiteral("cb_7");
        QString close_caption = QStringLiteral("关闭");
        bool print_closes = false;  // "打印" applies the copies again, prints and closes the window
    };

    PrintPanel(Window& host, DataWindow& grid, const Host& spec);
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

    CheckBox* cbx_2 = nullptr;           // "打印预览"
    CheckBox* cbx_rule = nullptr;        // "显示标尺"
    StaticText* st_font = nullptr;       // "字体缩放："
    EditMask* em_1 = nullptr;            // the font zoom, "###"
    CommandButton* cb_1 = nullptr;       // "<"
    CommandButton* cb_3 = nullptr;       // ">"
    StaticText* st_scale = nullptr;      // "显示比例："
    DropDownListBox* ddlb_pre = nullptr; // "500%" … "10%", typing allowed
    CheckBox* cbx_1 = nullptr;           // " 横向打印"
    CommandButton* cb_printer = nullptr; // "打印机"
    CommandButton* cb_option = nullptr;  // "打印参数"
    CommandButton* cb_5 = nullptr;       // "打印"
    CommandButton* cb_close = nullptr;   // the host's close button

    // The print state: mode 1 all pages, 2 a page range, 3 the current row's page.
    int ii_print_mode = 1;
    QString is_print_range = QStringLiteral("0");
    int ii_print_copies = 1;

    // The handlers, as the controls run them.
    void font_zoom_modified();
    void step_font_zoom(int step);
    void preview_zoom_modified();
    void printer_clicked();
    void option_clicked();
    void print_clicked();

private:
    Window& host_;
    DataWindow& grid_;
    Host spec_;
    PrintSurface surface_;
};

}  // namespace orv
