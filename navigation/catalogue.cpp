/*
 * Holds the navigation bar's contents as constant tables, one set for the program and one for the
 * library edition, with groups() choosing the set at compile time. The bar fills its list through
 * group() by title but resolves a double-click through item() by position, so both have to read
 * the same tables in the same order. Returned pointers and spans refer to static data and need no
 * release.
 */
#include "navigation/catalogue.h"

#include <array>

#include "schema/window_names.h"
#include "core/edition.h"

namespace orv::nav {
namespace {

constexpr NavItem kMaking[] = {
    {"初始数据设置", 1, win::w_initlize},
    {"课程管理", 2, win::w_subject_name},
    {"班级管理", 3, win::w_class},
    {"教师管理", 4, win::w_teacher_subject},
    {"功能室管理", 5, win::w_classroom},
    {"课程与课时搭配关系设置", 6, win::w_subject_class},
    {"班级课时安排设置", 7, win::w_classes},
    {"班级课程周时数设置", 8, win::w_class_keshishu},
    {"班级课程科任教师设置", 9, win::w_class_teacher},
    {"班级课程功能室设置", 10, win::w_class_classroom},
    {"特殊安排", 11, win::w_prior_step},
    {"制作课程表", 12, win::w_class_kechengbiao},
};

// The numbers choose pictures and play no part in dispatch: the last row has picture 17, yet it is
// reached as item(2, 4).
constexpr NavItem kQueries[] = {
    {"临时调课", 13, win::w_diaoke},
    {"班级课程表查询", 14, win::w_class_query},
    {"教师课程表查询", 15, win::w_teacher_kechengbiao},
    {"科任教师查询", 17, win::w_kerenjiao_query},
};

constexpr NavItem kExams[] = {
    {"考试数据设置", 18, win::w_kaoshi_data},
    {"考室管理", 19, win::w_kaoshi_name},
    {"考室数据设置", 20, win::w_kaoshi_anpai},
    {"监考教师数据设置", 21, win::w_jiankao_anpai},
    {"监考安排生成", 22, win::w_anpai},
};

// Both sets of groups share this table, so a change here shows in either edition.
constexpr NavItem kSystem[] = {
    {"关于系统", 23, win::w_about},
    {"数据库管理", 24, win::w_delete},
    {"退出系统", 25, nullptr},
};

// Titles and their order have to match the title buttons w_outlook creates: a title not found here
// leaves the list empty, and a different order makes item() open another group's window.
const std::array<NavGroup, 4> kGroups{{
    {"课程表制作", kMaking},
    {"课程表查询", kQueries},
    {"考试安排", kExams},
    {"系统", kSystem},
}};

// The library's earlier build: other captions, the lesson change at the end of the first group,
// the special-room timetables among the queries, and its own exam teachers' window.
constexpr NavItem kLibraryMaking[] = {
    {"总控制台", 1, win::w_initlize},
    {"学科设置", 2, win::w_subject_name},
    {"班级信息", 3, win::w_class},
    {"教师信息", 4, win::w_teacher_subject},
    {"功能室信息", 5, win::w_classroom},
    {"优先关系设置", 6, win::w_subject_class},
    {"课时设置", 7, win::w_classes},
    {"课程周时数设置", 8, win::w_class_keshishu},
    {"科任教师设置", 9, win::w_class_teacher},
    {"功能室设置", 10, win::w_class_classroom},
    {"特殊安排", 11, win::w_prior_step},
    {"制作课程表", 12, win::w_class_kechengbiao},
    {"临时调课", 13, win::w_diaoke},
};

constexpr NavItem kLibraryQueries[] = {
    {"班级课程表", 14, win::w_class_query},
    {"教师课程表", 15, win::w_teacher_kechengbiao},
    {"功能室课程表", 16, win::w_classroom_kechengbiao},
    {"科任教师", 17, win::w_kerenjiao_query},
};

constexpr NavItem kLibraryExams[] = {
    {"考试数据设置", 18, win::w_kaoshi_data},
    {"考室数据", 19, win::w_kaoshi_name},
    {"考室数据设置", 20, win::w_kaoshi_anpai},
    {"监考教师数据设置", 21, win::w_teacher_anpai},
    {"监考安排生成", 22, win::w_anpai},
};

const std::array<NavGroup, 4> kLibraryGroups{{
    {"课程表制作", kLibraryMaking},
    {"课程表查询", kLibraryQueries},
    {"考试安排", kLibraryExams},
    {"系统", kSystem},
}};

// The number is padded with a zero to two digits, so folder "small" and 7 give
// ":/navigation/small/07.png".
QString numbered(const char* folder, int n) {
    return QStringLiteral(":/navigation/%1/%2.png").arg(QLatin1String(folder)).arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

std::span<const NavGroup> groups() {
    if constexpr (kLibraryEdition) return kLibraryGroups;
    return kGroups;
}

const NavGroup* group(const QString& title) {
    for (const NavGroup& g : groups())
        if (title == QString::fromUtf8(g.title)) return &g;
    return nullptr;
}

// The range checks come before the casts to size_t, where a position of 0 minus 1 would wrap to a
// huge index. For example, item(2, 1) reads all[1].items[0], which is "临时调课" in the program and
// "班级课程表" in the library edition.
const NavItem* item(long group_position, long item_position) {
    const auto all = groups();
    if (group_position < 1 || group_position > long(all.size())) return nullptr;
    const auto items = all[size_t(group_position - 1)].items;
    if (item_position < 1 || item_position > long(items.size())) return nullptr;
    return &items[size_t(item_position - 1)];
}

QString large_picture(int n) { return numbered("large", n); }
QString small_picture(int n) { return numbered("small", n); }
QString scroll_up_picture() { return QStringLiteral(":/navigation/scroll_up.png"); }
QString scroll_down_picture() { return QStringLiteral(":/navigation/scroll_down.png"); }

}  // namespace orv::nav
