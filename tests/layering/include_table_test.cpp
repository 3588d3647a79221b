// The layering of the source folders, read from the #include lines of every source file against
// the layer table (cmake/layers.txt), the same table the build makes its libraries from: each
// folder may include only its own folder and the rows its row allows, and the folders marked "core"
// (the core, the scheduling engine and its passes) may include no Qt header outside Qt Core. This
// test names the file and line that breaks it.
//
// Only the platform folders marked "widgets" work with Qt's widgets: no other folder includes a Qt
// Widgets header or calls widget() or view() (the widget of a control or window, a grid's table
// view). Windows place, show and focus their controls, grids included, through the controls' own calls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <map>
#include <vector>

namespace {

struct Layer {
    QString folder;     // relative to the source root; the longest matching row holds
    QStringList may;    // folders ("app/"), each with its slash; the row's own folder among them
    QString qt;         // "core", "nowidgets" or "widgets"
};

// The rows of the layer table at `path`; a malformed row is a fault of its own.
std::vector<Layer> read_layer_table(const QString& path, QStringList& faults) {
    std::vector<Layer> rows;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        faults << QStringLiteral("cannot read the layer table %1").arg(path);
        return rows;
    }
    QStringList runtime_rows;
    std::vector<QStringList> raw;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() < 3) {
            faults << QStringLiteral("layer table: a row needs a folder, how it is built and its Qt: %1").arg(line);
            continue;
        }
        if (fields[0].startsWith(QLatin1String("runtime/"))) runtime_rows << fields[0];
        raw.push_back(fields);
    }
    for (const QStringList& fields : raw) {
        Layer l{fields[0], {fields[0] + QLatin1Char('/')}, fields[2]};
        for (const QString& m : fields.mid(3)) {
            if (m == QLatin1String("runtime"))
                for (const QString& r : runtime_rows) l.may << r + QLatin1Char('/');
            else
                l.may << m + QLatin1Char('/');
        }
        rows.push_back(l);
    }
    return rows;
}

const QString kTable = QStringLiteral(ORVANE_SOURCE_DIR "/cmake/layers.txt");

// Folders that hold no program source (tests and benchmarks may include anything).
const QStringList kOutsideTheTable = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("build"),
                                      QStringLiteral("scripts"), QStringLiteral(".ci"), QStringLiteral(".git")};

const Layer* layer_of(const std::vector<Layer>& layers, const QString& path) {
    const Layer* best = nullptr;
    for (const Layer& l : layers) {
        const bool in = path.startsWith(l.folder + QLatin1Char('/'));
        if (in && (!best || l.folder.size() > best->folder.size())) best = &l;
    }
    return best;
}

// Whether a row may include `header`: a header of a folder it may include, and not of a deeper
// row of that folder that it may not include (scheduling/ may not reach scheduling/passes/ unless
// its row says so).
bool allowed(const std::vector<Layer>& layers, const Layer& l, const QString& header) {
    const Layer* owner = layer_of(layers, header);
    return owner != nullptr && l.may.contains(owner->folder + QLatin1Char('/'));
}

// The Qt Core and Qt Widgets include folders of the Qt the tests run on.
QString qt_core_dir() {
    const QString dir = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtCore");
    return QFileInfo::exists(dir + QStringLiteral("/QString")) ? dir : QString();
}

QString qt_widgets_dir() {
    const QString dir = QLibraryInfo::path(QLibraryInfo::HeadersPath) + QStringLiteral("/QtWidgets");
    return QFileInfo::exists(dir + QStringLiteral("/QWidget")) ? dir : QString();
}

// The folders that work with widgets.
bool uses_widgets(const Layer& l) { return l.qt == QLatin1String("widgets"); }

bool widgets_header(const QString& header, const QString& widgets_dir) {
    if (header.startsWith(QLatin1String("QtWidgets"))) return true;
    return header.startsWith(QLatin1Char('Q')) && !widgets_dir.isEmpty() &&
           QFileInfo::exists(widgets_dir + QLatin1Char('/') + header);
}

struct Include {
    QString file;
    int line;
    bool angle;
    QString header;
};

// A call of widget() or view() outside a comment.
struct WidgetCall {
    QString file;
    int line;
    QString call;
};

struct Source {
    std::vector<Include> includes;
    std::vector<WidgetCall> widget_calls;
};

Source read_sources(const QString& root) {
    Source out;
    static const QRegularExpression re(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"));
    static const QRegularExpression call(QStringLiteral(R"(\b(widget|view)\(\s*\))"));
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.in")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        // Build folders (build/, the sanitizer build's build-asan/, any build-*/) hold generated files.
        const QString top = rel.section(QLatin1Char('/'), 0, 0);
        if (kOutsideTheTable.contains(top) || top.startsWith(QLatin1String("build-"))) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << rel.toStdString();
            continue;
        }
        QTextStream in(&f);
        int n = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine();
            ++n;
            const auto m = re.match(line);
            if (m.hasMatch()) {
                out.includes.push_back({rel, n, m.captured(1) == QLatin1String("<"), m.captured(2)});
                continue;
            }
            const QString code = line.section(QStringLiteral("//"), 0, 0);
            const auto c = call.match(code);
            if (c.hasMatch()) out.widget_calls.push_back({rel, n, c.captured(1) + QStringLiteral("()")});
        }
    }
    return out;
}

// Every problem of the tree under `root`, one line each; empty when it keeps to the table.
QStringList layering_faults(const QString& root, const QString& table = kTable) {
    QStringList faults;
    const std::vector<Layer> layers = read_layer_table(table, faults);
    const QString core = qt_core_dir();
    if (core.isEmpty()) faults << QStringLiteral("no Qt Core include folder found");
    const QString widgets = qt_widgets_dir();
    if (widgets.isEmpty()) faults << QStringLiteral("no Qt Widgets include folder found");
    const Source source = read_sources(root);
    for (const WidgetCall& c : source.widget_calls) {
        const Layer* l = layer_of(layers, c.file);
        if (l && !uses_widgets(*l))
            faults << QStringLiteral("%1:%2 calls %3 (only the platform's widget folders reach into widgets)").arg(c.file).arg(c.line).arg(c.call);
    }
    for (const Include& inc : source.includes) {
        const QString where = QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.header);
        const Layer* l = layer_of(layers, inc.file);
        if (!l) {
            if (inc.file.contains(QLatin1Char('/'))) faults << where + QStringLiteral(" (folder not in the layer table)");
            continue;
        }
        if (inc.angle) {
            if (!uses_widgets(*l) && widgets_header(inc.header, widgets))
                faults << where + QStringLiteral(" (a Qt Widgets header: only the platform's widget folders use widgets)");
            else if (l->qt == QLatin1String("core") && inc.header.startsWith(QLatin1Char('Q')) && !core.isEmpty() &&
                !QFileInfo::exists(core + QLatin1Char('/') + inc.header))
                faults << where + QStringLiteral(" (not a Qt Core header)");
            continue;
        }
        if (!allowed(layers, *l, inc.header)) faults << where + QStringLiteral(" (not allowed in %1/)").arg(l->folder);
    }
    return faults;
}

TEST(Layering, EveryIncludeKeepsToTheLayerTable) {
    const QStringList faults = layering_faults(QStringLiteral(ORVANE_SOURCE_DIR));
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The check itself: a small tree with one include of each kind that breaks the table.
TEST(Layering, WrongWayIncludesAreFound) {
    const QString root = QDir::tempPath() + QStringLiteral("/orvane_layering_%1").arg(QCoreApplication::applicationPid());
    QDir(root).removeRecursively();
    const std::map<QString, QString> files = {
        {QStringLiteral("engine/a.cpp"), QStringLiteral("#include \"engine/b.h\"\n#include <QString>\n#include <vector>\n")},
        {QStringLiteral("engine/bad.cpp"), QStringLiteral("#include \"runtime/datastore.h\"\n")},
        {QStringLiteral("scheduling/passes/p.cpp"), QStringLiteral("#include <QWidget>\n")},
        {QStringLiteral("runtime/ui/r.cpp"), QStringLiteral("  #  include \"app/current_set.h\"\n#include \"runtime/grid/datastore.h\"\n")},
        {QStringLiteral("runtime/loose.cpp"), QStringLiteral("#include \"runtime/ui/window.h\"\n")},
        {QStringLiteral("basedata/b.cpp"),
         QStringLiteral("#include \"entrykit/entry_window.h\"\n#include \"prearrange/w_prior_step.h\"\n#include \"program/windows.h\"\n")},
        {QStringLiteral("views/d.cpp"), QStringLiteral("#include \"timetable/hand_edit.h\"\n#include \"scheduling/w_class_kechengbiao.h\"\n")},
        {QStringLiteral("output/o.cpp"), QStringLiteral("#include \"app/current_set.h\"\n#include \"schema/window_names.h\"\n")},
        {QStringLiteral("scheduling/w.cpp"), QStringLiteral("#include \"scheduling/passes/run.h\"\n#include <QWidget>\n")},
        {QStringLiteral("newfolder/x.cpp"), QStringLiteral("#include <vector>\n")},
        {QStringLiteral("views/v.cpp"),
         QStringLiteral("#include <QTableView>\n#include <QtWidgets/QLabel>\n#include <QImage>\n"
                        "    place(dw_1->widget(), 1, 2, 3, 4);\n// dw_1->view() in a comment\nint preview() { return 0; }\n"
                        "    dw_1->view( )->setFocus();\n")},
        {QStringLiteral("runtime/grid/w.cpp"), QStringLiteral("#include <QTableView>\nQWidget* w = c.widget();\n")},
        {QStringLiteral("runtime/db/q.cpp"), QStringLiteral("#include <QSqlQuery>\n#include <QTableView>\n")},
    };
    for (const auto& [path, text] : files) {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + path).path());
        QFile f(root + QLatin1Char('/') + path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    QStringList faults = layering_faults(root);
    faults.sort();
    QDir(root).removeRecursively();
    EXPECT_EQ(faults, (QStringList{
                          QStringLiteral("basedata/b.cpp:2 includes prearrange/w_prior_step.h (not allowed in basedata/)"),
                          QStringLiteral("basedata/b.cpp:3 includes program/windows.h (not allowed in basedata/)"),
                          QStringLiteral("engine/bad.cpp:1 includes runtime/datastore.h (not allowed in engine/)"),
                          QStringLiteral("newfolder/x.cpp:1 includes vector (folder not in the layer table)"),
                          QStringLiteral("output/o.cpp:1 includes app/current_set.h (not allowed in output/)"),
                          QStringLiteral("runtime/db/q.cpp:2 includes QTableView (a Qt Widgets header: only the platform's widget folders use widgets)"),
                          QStringLiteral("runtime/loose.cpp:1 includes runtime/ui/window.h (folder not in the layer table)"),
                          QStringLiteral("runtime/ui/r.cpp:1 includes app/current_set.h (not allowed in runtime/ui/)"),
                          QStringLiteral("runtime/ui/r.cpp:2 includes runtime/grid/datastore.h (not allowed in runtime/ui/)"),
                          QStringLiteral("scheduling/passes/p.cpp:1 includes QWidget (a Qt Widgets header: only the platform's widget folders use widgets)"),
                          QStringLiteral("scheduling/w.cpp:2 includes QWidget (a Qt Widgets header: only the platform's widget folders use widgets)"),
                          QStringLiteral("views/d.cpp:2 includes scheduling/w_class_kechengbiao.h (not allowed in views/)"),
                          QStringLiteral("views/v.cpp:1 includes QTableView (a Qt Widgets header: only the platform's widget folders use widgets)"),
                          QStringLiteral("views/v.cpp:2 includes QtWidgets/QLabel (a Qt Widgets header: only the platform's widget folders use widgets)"),
                          QStringLiteral("views/v.cpp:4 calls widget() (only the platform's widget folders reach into widgets)"),
                          QStringLiteral("views/v.cpp:7 calls view() (only the platform's widget folders reach into widgets)"),
                      }));
}

}  // namespace
