#include "schema/griddefs.h"

#include "core/edition.h"
#include "schema/columns.h"

#include <QtGlobal>
#include <functional>
#include <map>

namespace orv {

namespace {

// A column under construction; every setter returns the column so that a definition reads as one
// expression per column.
struct Col {
    ColumnDef d;

    Col(const QString& name, ColType type, int width, const QString& heading = {}) {
        d.name = name;
        d.type = type;
        d.width = width;
        d.heading = heading;
    }
    Col& db(const QString& column) { d.dbname = column; return *this; }
    Col& readonly() { d.editable = false; return *this; }
    Col& initial(const QVariant& v) { d.initial = v; return *this; }
    Col& shown_as(const QString& format) { d.display_format = format; return *this; }
    Col& dropdown(const QStringList& values = {}) { d.dropdown = true; d.values = values; return *this; }
    Col& checkbox(const QString& on, const QString& off) {
        d.checkbox = true;
        d.on_value = on;
        d.off_value = off;
        return *this;
    }
    operator ColumnDef() const { return d; }
};

Col text(const QString& name, int width, const QString& heading = {}) { return Col(name, ColType::Text, width, heading); }
Col integer(const QString& name, const QString& heading = {}) { return Col(name, ColType::Integer, 0, heading); }
Col datetime(const QString& name, const QString& heading = {}) { return Col(name, ColType::DateTime, 0, heading); }

// The set column: "term_name" in the grids over table column biao_name (30 characters).
Col set_column(const QString& heading = {}) { return text(col::term_name, 30, heading).db(QStringLiteral("biao_name")); }

// Columns prefix1 .. prefixN made by one rule; make(k) gives column k.
void add_numbered(GridDef& g, int n, const std::function<Col(int)>& make) {
    for (int k = 1; k <= n; ++k) g.columns.push_back(make(k));
}

// The hundred week-cell columns of a week grid, made by one rule; make(k) gives cell k.
void add_week_cells(GridDef& g, const std::function<Col(int)>& make) {
    for (int k = 1; k <= 100; ++k) {
        ColumnDef c = make(k);
        c.week_cell = k;
        g.columns.push_back(c);
    }
}

QString num(const QString& prefix, int k) { return prefix + QString::number(k); }

const QStringList kSlotNames = {
    QStringLiteral("第一场"), QStringLiteral("第二场"), QStringLiteral("第三场"), QStringLiteral("第四场"),
    QStringLiteral("第五场"), QStringLiteral("第六场"), QStringLiteral("第七场"), QStringLiteral("第八场"),
    QStringLiteral("第九场"), QStringLiteral("第十场"), QStringLiteral("第十一场"), QStringLiteral("第十二场"),
    QStringLiteral("第十三场"), QStringLiteral("第十四场"), QStringLiteral("第十五场")};

// Slot headings that open with one blank, by slot number.
QString slot_heading(int k, std::initializer_list<int> with_blank) {
    for (int b : with_blank)
        if (b == k) return QLatin1Char(' ') + kSlotNames[k - 1];
    return kSlotNames[k - 1];
}

GridDef make(const QString& name, const QString& table, const QStringList& keys) {
    GridDef g;
    g.name = name;
    g.table = table;
    g.keys = keys;
    // The first key is the name of the room, class, teacher, subject, set or exam: the others say
    // which set the row belongs to.
    g.name_column = keys.value(0);
    return g;
}

const QString kCellFree = QStringLiteral("允许");
const QString kForbidden = QStringLiteral("禁止");

std::vector<GridDef> build() {
    std::vector<GridDef> all;
    const QString class_name = col::class_name;
    const QString term_name = col::term_name;
    const QString hanghao = col::hanghao;

    {  // timetable sets
        GridDef g = make(QStringLiteral("dw_biaoname"), QStringLiteral("biao_name"), {col::biao_name});
        if constexpr (kLibraryEdition) {
            // The earlier build: a new row starts with no days and periods; the days column has its
            // own heading.
            g.columns = {text(col::biao_name, 30, QStringLiteral("课程表名称")),
                         integer(col::week_count, QStringLiteral("周天数")),
                         integer(col::class_count, QStringLiteral("日最大课时数")),
                         datetime(QStringLiteral("create_time"), QStringLiteral(" 创建时间")).readonly()};
        } else {
            g.columns = {text(col::biao_name, 30, QStringLiteral("课程表名称")),
                         integer(col::week_count, QStringLiteral("安排天数")).initial(5),
                         integer(col::class_count, QStringLiteral("日最大课时数")).initial(7),
                         datetime(QStringLiteral("create_time"), QStringLiteral(" 创建时间")).readonly()};
        }
        all.push_back(g);
    }
    {  // subject list, shared by all sets
        GridDef g = make(QStringLiteral("dw_subject_name"), QStringLiteral("subject_new"), {col::subject_name});
        g.columns = {text(col::subject_name, 10, QStringLiteral("学科名称")),
                     integer(col::subject_no, QStringLiteral(" 学科代码")).readonly()};
        all.push_back(g);
    }
    {  // classes of a set; the set column is "term" here
        GridDef g = make(QStringLiteral("dw_class"), QStringLiteral("data_class"), {class_name, col::term});
        g.columns = {text(class_name, 10, QStringLiteral(" 班　级")),
                     text(col::grade_name, 10, QStringLiteral("年　　级")),
                     text(col::term, 30, QStringLiteral("　")).readonly(),
                     integer(hanghao).readonly()};
        all.push_back(g);
    }
    {  // teachers of a set with their subjects
        GridDef g = make(QStringLiteral("dw_teacher"), QStringLiteral("th_subject"), {col::th_name, term_name});
        g.columns = {text(col::th_name, 10, QStringLiteral(" 姓  名")),
                     text(QStringLiteral("first_subject"), 10, QStringLiteral("　第一任教科目")).dropdown(),
                     text(QStringLiteral("second_subject"), 10, QStringLiteral("　第二任教科目")).dropdown(),
                     text(QStringLiteral("third_subject"), 10, QStringLiteral("　第三任教科目")).dropdown(),
                     text(QStringLiteral("forth_subject"), 10, QStringLiteral("第四任教科目")).dropdown(),
                     text(QStringLiteral("fifth_subject"), 10, QStringLiteral(" 第五任教科目")).dropdown(),
                     text(QStringLiteral("sixth_subject"), 10, QStringLiteral(" 第六任教科目")).dropdown(),
                     set_column().readonly(),
                     integer(hanghao).readonly()};
        all.push_back(g);
        // The earlier build's teacher grid (the shared library's teacher list): three subjects.
        g.name = QStringLiteral("dw_teacher_early");
        g.columns.erase(g.columns.begin() + 4, g.columns.begin() + 7);
        all.push_back(g);
    }
    {  // special rooms, shared by all sets; the room name is "class_room" in the grid
        GridDef g = make(QStringLiteral("class_room"), QStringLiteral("class_room"), {col::class_room});
        g.columns = {text(col::class_room, 20, QStringLiteral(" 教室名称")).db(QStringLiteral("name")),
                     integer(QStringLiteral("limit_count"), QStringLiteral("　最大容纳班级数目")).initial(1),
                     text(QStringLiteral("subject"), 20, QStringLiteral("主要用途")),
                     integer(hanghao, QStringLiteral("　"))};
        all.push_back(g);
    }
    {  // period rules per subject of a set
        GridDef g = make(QStringLiteral("dw_subject_class"), QStringLiteral("subject_class"),
                         {col::subject_name, term_name});
        g.columns.push_back(text(col::subject_name, 10, QStringLiteral(" 课程名称/课时")).readonly());
        const QStringList rules = {QStringLiteral("优先安排"), QStringLiteral("允许安排"), QStringLiteral("禁止安排")};
        add_numbered(g, 14, [&](int k) {
            return text(num(QStringLiteral("class_"), k), 10, QStringLiteral("第%1节课").arg(k))
                .dropdown(rules)
                .initial(QStringLiteral("允许安排"));
        });
        g.columns.push_back(integer(hanghao).readonly());
        g.columns.push_back(set_column().readonly());
        all.push_back(g);
        // The earlier build's rules grid (the shared library's): the set column before the row order.
        g.name = QStringLiteral("dw_subject_class_early");
        std::swap(g.columns[15], g.columns[16]);
        all.push_back(g);
    }
    {  // lesson cells of the week per class of a set: ticked means no lesson
        GridDef g = make(QStringLiteral("dw_class_classes"), QStringLiteral("class_classes"), {class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral(" 班级")));
        add_week_cells(g, [](int k) {
            return text(num(QStringLiteral("class_"), k), 10, QString::number(k))
                .checkbox(QStringLiteral("不安排"), QStringLiteral("安排"));
        });
        g.columns.push_back(set_column(QStringLiteral(" ")));
        g.columns.push_back(integer(hanghao));
        all.push_back(g);
    }
    {  // teaching plan: lessons per week, and the computed weekly total (column 54, never stored)
        GridDef g = make(QStringLiteral("dw_subject_keshishu"), QStringLiteral("class_subject"), {class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral("班级")).readonly());
        add_numbered(g, 50, [](int k) {
            const QString heading = k == 2 ? QStringLiteral(" 2 ") : QLatin1Char(' ') + QString::number(k);
            return integer(num(QStringLiteral("subject_"), k), heading).initial(0);
        });
        g.columns.push_back(set_column());
        g.columns.push_back(integer(hanghao));
        // The weekly total: the sum of all fifty counts, hidden ones included; none when a count has none.
        ColumnDef total = integer(QStringLiteral("keshi_total"), QStringLiteral("课时总数")).readonly();
        total.updatable = false;
        total.compute = [](const std::vector<QVariant>& row) -> QVariant {
            qlonglong sum = 0;
            for (size_t k = 1; k <= 50 && k < row.size(); ++k) {
                if (!row[k].isValid()) return QVariant();
                sum += row[k].toLongLong();
            }
            return sum;
        };
        g.columns.push_back(total);
        all.push_back(g);
    }
    {  // teacher per class and subject
        GridDef g = make(QStringLiteral("dw_class_teacher"), QStringLiteral("class_teacher"), {class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral(" 班级")));
        add_numbered(g, 50, [](int k) {
            const QString heading = k <= 10 ? QLatin1Char(' ') + QString::number(k) : QString::number(k);
            return text(num(QStringLiteral("subject_"), k), 10, heading).dropdown();
        });
        g.columns.push_back(set_column(QStringLiteral(" ")));
        g.columns.push_back(integer(hanghao, QStringLiteral("  ")));
        g.columns.push_back(text(col::grade_name, 20, QStringLiteral(" ")));  // shown under a blank heading
        all.push_back(g);
    }
    {  // room per class and subject: "固定" (the class's own room) or a special room's name
        GridDef g = make(QStringLiteral("dw_class_classroom"), QStringLiteral("class_classroom"), {class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral(" 班级")).readonly());
        add_numbered(g, 50, [](int k) {
            return text(num(QStringLiteral("subject_"), k), 20, QLatin1Char(' ') + QString::number(k))
                .dropdown({QStringLiteral("固定")})
                .initial(QStringLiteral("固定"));
        });
        g.columns.push_back(set_column(QStringLiteral(" ")));
        g.columns.push_back(integer(hanghao));
        all.push_back(g);
    }
    {  // lessons fixed in advance; the set column is term_name in the table too
        // The library edition's table has no set column: one row per class name.
        GridDef g = make(QStringLiteral("dw_prior_kechengbiao"), QStringLiteral("class_kecheng_prior"),
                         kLibraryEdition ? QStringList{class_name} : QStringList{class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral(" 班   级")).readonly());
        add_week_cells(g, [](int k) { return text(num(QStringLiteral("class_"), k), 10).dropdown(); });
        g.columns.push_back(integer(hanghao));
        if constexpr (!kLibraryEdition) g.columns.push_back(text(term_name, 30));
        all.push_back(g);
    }
    // Unavailable cells of teachers and special rooms: ticked means "禁止".
    const auto unavailability = [&](const QString& name, const QString& table, const QString& row_name, int width,
                                    const QString& heading) {
        GridDef g = make(name, table, {row_name, term_name});
        g.columns.push_back(text(row_name, width, heading).readonly());
        add_week_cells(g, [](int k) {
            return text(num(QStringLiteral("c_"), k), 10).checkbox(kForbidden, QStringLiteral("允许 ")).initial(kCellFree);
        });
        g.columns.push_back(set_column());
        g.columns.push_back(integer(hanghao));
        return g;
    };
    all.push_back(unavailability(QStringLiteral("dis_teacher"), QStringLiteral("disable_teacher"),
                                 col::th_name, 10, QStringLiteral(" 姓名")));
    all.push_back(unavailability(QStringLiteral("dis_classroom"), QStringLiteral("disable_classroom"),
                                 QStringLiteral("classroom_name"), 20, QStringLiteral(" 功能室")));
    {  // stored class timetable
        GridDef g = make(QStringLiteral("dw_kechengbiao"), QStringLiteral("class_kecheng"), {class_name, term_name});
        g.columns.push_back(text(class_name, 10, QStringLiteral(" 班级")).readonly());
        add_week_cells(g, [](int k) { return text(num(QStringLiteral("class_"), k), 10).dropdown(); });
        g.columns.push_back(set_column());
        g.columns.push_back(integer(hanghao));
        g.columns.push_back(text(col::grade_name, 10));
        all.push_back(g);
    }
    {  // the week of one class or one teacher: filled by the view, never stored
        GridDef g = make(QStringLiteral("dw_single_kechengbiao"), QString(), {});
        g.updatable = false;
        g.columns.push_back(text(class_name, 20, QStringLiteral("节数")).readonly());
        const QStringList days = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                  QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                  QStringLiteral("星期七")};
        add_numbered(g, 7, [&](int k) { return text(num(QStringLiteral("week_"), k), 10, days[k - 1]).readonly(); });
        all.push_back(g);
    }
    {  // stored teacher timetable
        GridDef g = make(QStringLiteral("dw_teacher_subject"), QStringLiteral("teacher_subject"),
                         {col::th_name, term_name});
        g.columns.push_back(text(col::th_name, 10, QStringLiteral(" 姓名")).readonly());
        add_week_cells(g, [](int k) {
            return text(num(QStringLiteral("class_"), k), 10, k == 1 ? QStringLiteral(" 1") : QString::number(k));
        });
        g.columns.push_back(set_column());
        g.columns.push_back(integer(hanghao));
        all.push_back(g);
    }
    {  // stored special-room timetable
        GridDef g = make(QStringLiteral("dw_classroom_subject"), QStringLiteral("classroom_subject"),
                         {col::class_room, term_name});
        g.columns.push_back(text(col::class_room, 20, QStringLiteral(" 功能室")));
        add_week_cells(g, [](int k) { return text(num(QStringLiteral("class_"), k), 10, QString::number(k)); });
        g.columns.push_back(set_column());
        g.columns.push_back(integer(hanghao));
        all.push_back(g);
    }
    {  // exams; the latest date is the current exam. The date keeps the moment the exam was added,
       // so that two exams added on one day still follow each other; the grid shows the day.
        GridDef g = make(QStringLiteral("dw_kaoshi_data"), QStringLiteral("kaoshi_data"), {QStringLiteral("kaoshi_name")});
        g.columns = {text(QStringLiteral("kaoshi_name"), 20, QStringLiteral(" 考试名称")),
                     integer(QStringLiteral("kaoshi_count"), QStringLiteral("考试安排时段数")),
                     datetime(QStringLiteral("kaoshi_date"), QStringLiteral("数据建立日期"))
                         .readonly()
                         .initial(QStringLiteral("now"))
                         .shown_as(QStringLiteral("yyyy-MM-dd"))};
        all.push_back(g);
    }
    {  // exam rooms
        GridDef g = make(QStringLiteral("dw_kaoshi"), QStringLiteral("kaoshi_name"), {QStringLiteral("kaoshi_name")});
        g.columns = {text(QStringLiteral("kaoshi_name"), 20, QStringLiteral(" 考室名称")),
                     integer(QStringLiteral("max_student"), QStringLiteral(" 容纳学生数")).initial(30),
                     integer(hanghao, QStringLiteral("Hanghao")).readonly()};
        all.push_back(g);
    }
    {  // subject examined per exam room and slot
        GridDef g = make(QStringLiteral("dw_kaoshi_anpai"), QStringLiteral("kaoshi_anpai"), {QStringLiteral("kaoshi_name")});
        g.columns = {text(QStringLiteral("kaoshi_name"), 20, QStringLiteral("考室")).readonly(),
                     text(col::grade_name, 20, QStringLiteral("安排年级")).initial(QStringLiteral("不详")),
                     integer(QStringLiteral("th_count"), QStringLiteral("监考人数")).initial(1)};
        add_numbered(g, 15, [](int k) { return text(num(QStringLiteral("anpai_"), k), 10, kSlotNames[k - 1]).dropdown(); });
        g.columns.push_back(integer(hanghao, QStringLiteral("Hanghao")).readonly());
        all.push_back(g);
    }
    {  // each teacher's invigilation availability; unticking stores the column's own off value
        GridDef g = make(QStringLiteral("dw_th_anpai"), QStringLiteral("th_anpai"), {col::th_name});
        const QString random_ = QStringLiteral("随机安排");
        g.columns = {text(col::th_name, 10, QStringLiteral(" 教师")).readonly(),
                     text(QStringLiteral("anpai_class"), 20, QStringLiteral("总体安排"))
                         .checkbox(kForbidden, random_)
                         .initial(QStringLiteral("平均安排"))};
        add_numbered(g, 15, [&](int k) {
            const QString off = (k == 1 || k == 3) ? kCellFree : random_;
            return text(num(QStringLiteral("anpai_"), k), 10, slot_heading(k, {1, 5, 6, 11, 12}))
                .checkbox(kForbidden, off)
                .initial(kCellFree);
        });
        g.columns.push_back(integer(hanghao, QStringLiteral("Hanghao")).readonly());
        all.push_back(g);
    }
    {  // invigilation result: the invigilators of each room and slot
        GridDef g = make(QStringLiteral("dw_anpai_jieguo"), QStringLiteral("anpai_jieguo"), {QStringLiteral("kaoshi_name")});
        g.columns.push_back(text(QStringLiteral("kaoshi_name"), 20, QStringLiteral(" 考室")).readonly());
        add_numbered(g, 15, [](int k) {
            return text(num(QStringLiteral("anpai_"), k), 200, slot_heading(k, {1, 2, 3, 7, 8, 9, 12, 13, 14, 15}));
        });
        g.columns.push_back(integer(hanghao, QStringLiteral("Hanghao")).readonly());
        g.fit_lines = true;  // the invigilators of a room and slot stand one name a line
        all.push_back(g);
    }
    for (GridDef& g : all) {
        // Every list's row order is the window's own.
        for (ColumnDef& c : g.columns)
            if (c.name == hanghao) c.row_order = true;
        // A set's rows belong to its row of biao_name, keyed by the set column.
        for (const QString& set : {QString(col::term_name), QString(col::term)})
            if (g.keys.contains(set)) g.owner = GridDef::Owner{set, QStringLiteral("biao_name"), col::biao_name};
    }
    return all;
}

const std::vector<GridDef>& all_defs() {
    static const std::vector<GridDef> defs = build();
    return defs;
}

const GridDef* find_def(const QString& name) {
    static const std::map<QString, const GridDef*> by_name = [] {
        std::map<QString, const GridDef*> m;
        for (const GridDef& g : all_defs()) m[g.name] = &g;
        return m;
    }();
    const auto it = by_name.find(name);
    return it == by_name.end() ? nullptr : it->second;
}

}  // namespace

const GridDef& griddef(const QString& name) {
    const GridDef* g = find_def(name);
    if (!g) qFatal("unknown grid definition %s", qPrintable(name));
    return *g;
}

bool has_griddef(const QString& name) {
    return find_def(name) != nullptr;
}

QStringList griddef_names() {
    QStringList names;
    for (const GridDef& g : all_defs()) names.append(g.name);
    return names;
}

}  // namespace orv
