#include "navigation/w_outlook.h"

#include <algorithm>

#include "app/application.h"
#include "navigation/catalogue.h"
#include "runtime/ui/units.h"

namespace orv {

namespace {

constexpr int kTitleWidth = 512;
constexpr int kTitleHeight = 96;
// The bar's height when it lies on no frame.
constexpr int kDefaultHeight = 2968;
// The arrows stand in strips along the list's top and bottom edges that hold no item, so that
// they never cover a label: the strip's height, and the arrow's distance from the list's edge.
constexpr int kArrowStrip = 104;
constexpr int kArrowInset = 8;

}  // namespace

w_outlook::w_outlook() : Window(WindowKind::Child) {}

void w_outlook::on_create() {
    set_title(QStringLiteral("导航"));
    set_style({.title_bar = false, .control_menu = false, .minimize_box = false, .maximize_box = false, .resizable = false});
    set_background_color(rgb(212, 208, 200));
    resize(kTitleWidth, kDefaultHeight);

    pb_2 = add<uo_scrollbutton>(QStringLiteral("pb_2"), nav::scroll_down_picture());
    pb_2->set_geometry(320, 664, 110, 96);
    pb_1 = add<uo_scrollbutton>(QStringLiteral("pb_1"), nav::scroll_up_picture());
    pb_1->set_geometry(320, 200, 110, 96);

    lv_1 = add<ListView>(QStringLiteral("lv_1"));
    lv_1->set_geometry(0, kTitleHeight, kTitleWidth, 2848);
    lv_1->set_font(QStringLiteral("宋体"), 10);
    lv_1->set_text_color(rgb(0, 0, 128));
    lv_1->set_background_color(rgb(255, 255, 255));
    lv_1->set_extended_selection(true);
    lv_1->set_item_margins(units_to_pixels_y(kArrowStrip), units_to_pixels_y(kArrowStrip));
    for (int n = 1; n <= nav::kPictureCount; ++n) {
        lv_1->add_large_picture(nav::large_picture(n));
        lv_1->add_small_picture(nav::small_picture(n));
    }
    lv_1->set_view(ListViewMode::LargeIcon);
    lv_1->on(QStringLiteral("doubleclicked"), [this](long index) { open_item(index); });

    cb_1 = add_title(QStringLiteral("课程表制作"));

    // The arrows float over the list.
    pb_1->bring_to_top();
    pb_2->bring_to_top();
    pb_1->on(QStringLiteral("clicked"), [this] { scroll_step(-1); });
    pb_2->on(QStringLiteral("clicked"), [this] { scroll_step(1); });
}

void w_outlook::on_open() {
    resize(cb_1->width() + 5, fitting_height());
    wf_setpos(0, 0);
    lanmu_ = {cb_1};
    nowlanmu_ = 1;
    lanmunum_ = 1;
    // Each new group queues a layout pass and a click on its title, so the groups are shown in
    // turn once the bar is open and the last one, "系统", is the shown one.
    wf_newlanmu(QStringLiteral("课程表查询"));
    wf_newlanmu(QStringLiteral("考试安排"));
    wf_newlanmu(QStringLiteral("系统"));
}

void w_outlook::on_resize() {
    if (cb_1) layout();
}

void w_outlook::on_parent_resize() {
    const int h = fitting_height();
    if (h != height()) resize(width(), h);
}

int w_outlook::fitting_height() const {
    const Window* frame = parent_window();
    const int h = frame ? frame->workspace_height() : 0;
    return h > 0 ? h : kDefaultHeight;
}

CommandButton* w_outlook::add_title(const QString& title) {
    const QString name = titles_made_ == 0 ? QStringLiteral("cb_1") : QStringLiteral("cb_title_%1").arg(titles_made_ + 1);
    ++titles_made_;
    auto* b = add<CommandButton>(name, title);
    b->set_geometry(cb_1 ? cb_1->x() : 0, 0, kTitleWidth, kTitleHeight);
    b->set_font(QStringLiteral("宋体"), 10);
    b->on(QStringLiteral("clicked"), [this, b] { title_clicked(b); });
    return b;
}

// ---- groups ----

void w_outlook::wf_newlanmu(const QString& title) {
    if (wf_findlanmu(title) != 0) return;
    CommandButton* b = add_title(title);
    lanmu_.push_back(b);
    lanmunum_ = static_cast<int>(lanmu_.size());
    nowlanmu_ = lanmunum_;
    post([this] { layout(); });
    post([this, b] {
        // The group may have been deleted meanwhile.
        if (std::find(lanmu_.begin(), lanmu_.end(), b) != lanmu_.end()) title_clicked(b);
    });
}

int w_outlook::wf_findlanmu(const QString& title) const {
    for (int i = 1; i <= lanmunum_; ++i)
        if (lanmu_[size_t(i - 1)]->text() == title) return i;
    return 0;
}

QString w_outlook::wf_getlanmu() const {
    if (nowlanmu_ < 1 || nowlanmu_ > lanmunum_) return QString();
    return lanmu_[size_t(nowlanmu_ - 1)]->text();
}

void w_outlook::wf_deletelanmu(int position) {
    if (position < 2 || position > lanmunum_) return;
    CommandButton* gone = lanmu_[size_t(position - 1)];
    lanmu_.erase(lanmu_.begin() + (position - 1));
    lanmunum_ = static_cast<int>(lanmu_.size());
    gone->set_visible(false);
    destroy_control(gone);
    title_clicked(lanmu_[size_t(position - 2)]);
}

void w_outlook::clickedontitle(const QString& title) {
    lv_1->delete_items();
    if (const nav::NavGroup* g = nav::group(title))
        for (const nav::NavItem& it : g->items) lv_1->add_item(QString::fromUtf8(it.caption), it.picture);
    layout();
}

void w_outlook::title_clicked(CommandButton* title) {
    const QString caption = title->text();
    const int n = wf_findlanmu(caption);
    nowlanmu_ = n != 0 ? n : 1;
    clickedontitle(caption);
}

void w_outlook::open_item(long index) {
    const nav::NavItem* it = nav::item(nowlanmu_, index);
    if (!it) return;
    if (!it->window) {
        end_program();
        return;
    }
    // Every window of the bar is a window of its own, open at most once: opening an open one
    // brings it to the front. An item whose window this build does not have yet does nothing.
    const QString name = QString::fromLatin1(it->window);
    if (window_registered(name)) open_window(name);
}

// ---- layout ----

void w_outlook::layout() {
    const int h = cb_1->height();
    const int n = lanmunum_;
    const int c = nowlanmu_;
    lv_1->resize(lv_1->width(), std::max(0, height() - h * n));
    // The arrows follow the list's scroll state at its new height.
    wf_isscroll();
    for (int k = 2; k <= c && k <= n; ++k) lanmu_[size_t(k - 1)]->move(lanmu_[size_t(k - 1)]->x(), lanmu_[size_t(k - 2)]->y() + h);
    const int i = c >= 2 ? c + 1 : 2;
    if (i - 1 <= n) {
        lv_1->move(lv_1->x(), lanmu_[size_t(i - 2)]->y() + h);
        pb_1->move(pb_1->x(), lv_1->y() + kArrowInset);
        pb_2->move(pb_2->x(), lv_1->y() + lv_1->height() - kArrowInset - pb_2->height());
    }
    for (int j = i; j <= n; ++j)
        lanmu_[size_t(j - 1)]->move(lanmu_[size_t(j - 1)]->x(), lv_1->y() + lv_1->height() + h * (j - i));
}

void w_outlook::wf_isscroll() {
    const ScrollState s = lv_1->vertical_scroll();
    pb_2->set_visible(s.can_scroll_down());
    pb_1->set_visible(s.can_scroll_up());
}

void w_outlook::scroll_step(int direction) {
    wf_isscroll();
    lv_1->scroll_lines(direction < 0 ? -1 : 1);
}

// ---- window and list functions ----

void w_outlook::wf_setpos(int x, int y) { move(x, y); }
void w_outlook::wf_setsize(int width, int height) { resize(width, height); }
void w_outlook::wf_bigicon() { lv_1->set_view(ListViewMode::LargeIcon); }
void w_outlook::wf_smallicon() { lv_1->set_view(ListViewMode::SmallIcon); }
void w_outlook::wf_setbackcolor(long color) { lv_1->set_background_color(color); }
void w_outlook::wf_settextcolor(long color) { lv_1->set_text_color(color); }
void w_outlook::wf_redraw(bool on) { lv_1->set_redraw(on); }

NavListItem w_outlook::wf_getitem() const {
    const long n = lv_1->selected_index();
    if (n < 1) return {};
    return {lv_1->item_label(n), lv_1->item_picture(n)};
}

void w_outlook::wf_deleteitem(long index) { lv_1->delete_item(index); }
void w_outlook::wf_additem(const QString& label, int picture) { lv_1->add_item(label, picture); }
long w_outlook::wf_finditem(const QString& text) const { return lv_1->find_item(text, 0, true); }

long w_outlook::wf_getitemindex() const {
    const long n = lv_1->selected_index();
    return n >= 1 ? n : -1;
}

void w_outlook::wf_edititem() { lv_1->edit_label(wf_getitemindex()); }

}  // namespace orv
