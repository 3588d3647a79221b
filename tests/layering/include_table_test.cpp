// The layering of the source folders, read from the #include lines of every source file: each
// folder may include only the folders (or single headers) its row of the table allows, and the
// scheduling engine and its passes may include no Qt header outside Qt Core. The build's targets
// enforce the same split at link time (orvane_engine links Qt Core only); this test names the
// file and line that breaks it.
//
// Only runtime/ works with Qt's widgets: no other folder includes a Qt Widgets header or calls
// widget() or view() (the widget of a control or window, a grid's table view). Windows place,
// show and focus their controls, grids included, through the controls' own calls.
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
    const char* folder;            // a folder or a file, relative to the source root; the longest matching row holds
    std::vector<const char*> may;  // folders ("app/") or single headers ("runtime/array.h")
    bool qt_core_only;             // <Q...> headers must come from Qt Core
};

// Engine-side code uses the platform layer only for its arrays, its random engine, the report of
// unknown names and the edition it is compiled for.
const std::vector<Layer> kLayers = {
    {"runtime", {"runtime/"}, false},
    {"engine", {"engine/", "runtime/array.h", "runtime/random.h", "runtime/unknown_name.h", "runtime/edition.h"}, true},
    {"scheduling/passes",
     {"scheduling/passes/", "engine/", "runtime/array.h", "runtime/random.h", "runtime/unknown_name.h", "runtime/edition.h"},
     true},
    {"schema", {"schema/", "runtime/"}, false},
    {"app", {"app/", "navigation/", "schema/", "engine/", "runtime/"}, false},
    {"navigation", {"navigation/", "app/", "schema/", "runtime/"}, false},
    {"scheduling", {"scheduling/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"basedata", {"basedata/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"prearrange", {"prearrange/", "basedata/", "scheduling/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"views", {"views/", "output/", "scheduling/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"output", {"output/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"exams", {"exams/", "output/", "basedata/", "app/", "schema/", "engine/", "runtime/"}, false},
    {"library", {"library/", "exams/", "views/", "output/", "prearrange/", "basedata/", "navigation/", "scheduling/",
                 "app/", "schema/", "engine/", "runtime/"}, false},
    // The registry of every window by name.
    {"app/windows.cpp", {"app/", "exams/", "views/", "output/", "prearrange/", "basedata/", "navigation/",
                         "scheduling/", "schema/", "engine/", "runtime/"}, false},
    {"program", {"program/", "exams/", "views/", "output/", "prearrange/", "basedata/", "navigation/", "scheduling/",
                 "app/", "schema/", "engine/", "runtime/"}, false},
    {"tools", {"tools/", "app/", "schema/", "engine/", "runtime/"}, false},
};

// Folders that hold no program source (tests and benchmarks may include anything).
const QStringList kOutsideTheTable = {QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("build"),
                                      QStringLiteral("scripts"), QStringLiteral(".ci"), QStringLiteral(".git")};

const Layer* layer_of(const QString& path) {
    const Layer* best = nullptr;
    for (const Layer& l : kLayers) {
        const QString f = QString::fromLatin1(l.folder);
        const bool in = path == f || path.startsWith(f + QLatin1Char('/'));
        if (in && (!best || qstrlen(l.folder) > qstrlen(best->folder))) best = &l;
    }
    return best;
}

bool allowed(const Layer& l, const QString& header) {
    for (const char* m : l.may) {
        const QString may = QString::fromLatin1(m);
        if (may.endsWith(QLatin1Char('/')) ? header.startsWith(may) : header == may) return true;
    }
    return false;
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

// The one folder that works with widgets.
bool uses_widgets(const Layer& l) { return qstrcmp(l.folder, "runtime") == 0; }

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
QStringList layering_faults(const QString& root) {
    QStringList faults;
    const QString core = qt_core_dir();
    if (core.isEmpty()) faults << QStringLiteral("no Qt Core include folder found");
    const QString widgets = qt_widgets_dir();
    if (widgets.isEmpty()) faults << QStringLiteral("no Qt Widgets include folder found");
    const Source source = read_sources(root);
    for (const WidgetCall& c : source.widget_calls) {
        const Layer* l = layer_of(c.file);
        if (l && !uses_widgets(*l))
            faults << QStringLiteral("%1:%2 calls %3 (only runtime/ reaches into widgets)").arg(c.file).arg(c.line).arg(c.call);
    }
    for (const Include& inc : source.includes) {
        const QString where = QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.header);
        const Layer* l = layer_of(inc.file);
        if (!l) {
            if (inc.file.contains(QLatin1Char('/'))) faults << where + QStringLiteral(" (folder not in the layer table)");
            continue;
        }
        if (inc.angle) {
            if (!uses_widgets(*l) && widgets_header(inc.header, widgets))
                faults << where + QStringLiteral(" (a Qt Widgets header: only runtime/ uses widgets)");
            else if (l->qt_core_only && inc.header.startsWith(QLatin1Char('Q')) && !core.isEmpty() &&
                !QFileInfo::exists(core + QLatin1Char('/') + inc.header))
                faults << where + QStringLiteral(" (not a Qt Core header)");
            continue;
        }
        if (!allowed(*l, inc.header)) faults << where + QStringLiteral(" (not allowed in %1/)").arg(QString::fromLatin1(l->folder));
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
        {QStringLiteral("runtime/r.cpp"), QStringLiteral("  #  include \"app/current_set.h\"\n")},
        {QStringLiteral("scheduling/w.cpp"), QStringLiteral("#include \"scheduling/passes/run.h\"\n#include <QWidget>\n")},
        {QStringLiteral("newfolder/x.cpp"), QStringLiteral("#include <vector>\n")},
        {QStringLiteral("views/v.cpp"),
         QStringLiteral("#include <QTableView>\n#include <QtWidgets/QLabel>\n#include <QImage>\n"
                        "    place(dw_1->widget(), 1, 2, 3, 4);\n// dw_1->view() in a comment\nint preview() { return 0; }\n"
                        "    dw_1->view( )->setFocus();\n")},
        {QStringLiteral("runtime/w.cpp"), QStringLiteral("#include <QTableView>\nQWidget* w = c.widget();\n")},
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
                          QStringLiteral("engine/bad.cpp:1 includes runtime/datastore.h (not allowed in engine/)"),
                          QStringLiteral("newfolder/x.cpp:1 includes vector (folder not in the layer table)"),
                          QStringLiteral("runtime/r.cpp:1 includes app/current_set.h (not allowed in runtime/)"),
                          QStringLiteral("scheduling/passes/p.cpp:1 includes QWidget (a Qt Widgets header: only runtime/ uses widgets)"),
                          QStringLiteral("scheduling/w.cpp:2 includes QWidget (a Qt Widgets header: only runtime/ uses widgets)"),
                          QStringLiteral("views/v.cpp:1 includes QTableView (a Qt Widgets header: only runtime/ uses widgets)"),
                          QStringLiteral("views/v.cpp:2 includes QtWidgets/QLabel (a Qt Widgets header: only runtime/ uses widgets)"),
                          QStringLiteral("views/v.cpp:4 calls widget() (only runtime/ reaches into widgets)"),
                          QStringLiteral("views/v.cpp:7 calls view() (only runtime/ reaches into widgets)"),
                      }));
}

}  // namespace
