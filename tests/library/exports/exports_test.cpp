// The shared library exports its objects, and no program of the build needs or loads it: the
// dynamic symbols of libtessera.so name the library's own objects, the program and the database
// tool list no libtessera among the libraries they need and name it nowhere.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace orv::test {
namespace {

const QString kBuild = QStringLiteral(ORVANE_BINARY_DIR);

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(LibraryExports, TheLibraryExportsItsObjects) {
    const QString library = kBuild + QStringLiteral("/libtessera.so");
    ASSERT_TRUE(QFile::exists(library));
    const QString symbols = run(QStringLiteral("nm"), {"-D", "-C", "--defined-only", library});
    const char* expected[] = {
        // the library's own objects
        "orv::m_main::m_main()",
        "orv::m_main::current()",
        "orv::register_library_windows()",
        "orv::print_datawindow(",
        "orv::w_print::w_print()",
        "orv::w_classroom_kechengbiao::w_classroom_kechengbiao()",
        "orv::w_single_classroom::w_single_classroom()",
        "orv::open_single_classroom(",
        "orv::f_center(",
        "orv::data_connect(",
        "orv::disenable_subject(",
        "orv::classroom_use(",
        // the earlier build of the application objects and the runtime they run on
        "orv::w_main::w_main()",
        "orv::register_all_windows()",
        "orv::open_sheet(",
        "orv::MdiFrame::arrangesheets(int)",
    };
    for (const char* name : expected) {
        const QString line = QStringLiteral(" T ") + QString::fromUtf8(name);
        EXPECT_TRUE(symbols.contains(line)) << name;
    }
}

TEST(LibraryExports, NoProgramNeedsOrLoadsTheLibrary) {
    for (const char* program : {"Orvane", "initdb"}) {
        SCOPED_TRACE(program);
        const QString path = kBuild + QLatin1Char('/') + QString::fromLatin1(program);
        ASSERT_TRUE(QFile::exists(path));
        const QString dynamic = run(QStringLiteral("readelf"), {"-d", "-W", path});
        ASSERT_TRUE(dynamic.contains(QStringLiteral("(NEEDED)"))) << "no dynamic section read";
        EXPECT_FALSE(dynamic.contains(QStringLiteral("tessera"))) << dynamic.toStdString();
        const QString resolved = run(QStringLiteral("ldd"), {path});
        EXPECT_FALSE(resolved.contains(QStringLiteral("tessera"))) << resolved.toStdString();
        // Not loaded by name at run time either: the file nowhere names the library's file.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("libtessera")) << "the program names libtessera";
    }
}

}  // namespace
}  // namespace orv::test
