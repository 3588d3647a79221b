#include "runtime/ui/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace orv {

std::vector<FileFilter> parse_filters(const QString& text) {
    std::vector<FileFilter> out;
    const QStringList parts = text.split(QLatin1Char(','));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        out.push_back({parts[i], parts[i + 1]});
    }
    return out;
}

namespace {

int run_dialog(const SaveRequest& request, bool save, QString& path, QString& file_name) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.default_extension);
    QStringList filters;
    for (const FileFilter& f : request.filters) {
        // Qt reads the patterns from the parentheses of the description; name them there.
        filters << (f.description.contains(QLatin1Char('(')) ? f.description
                                                            : f.description + QStringLiteral(" (") + f.pattern + QLatin1Char(')'));
    }
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    path = dialog.selectedFiles().first();
    file_name = QFileInfo(path).fileName();
    return 1;
}

}  // namespace

int FileDialogs::save_name(const SaveRequest& request, QString& path, QString& file_name) {
    return run_dialog(request, true, path, file_name);
}

int FileDialogs::open_name(const SaveRequest& request, QString& path, QString& file_name) {
    return run_dialog(request, false, path, file_name);
}

namespace {
FileDialogs& system_dialogs() {
    static FileDialogs d;
    return d;
}
FileDialogs* current = nullptr;
}  // namespace

FileDialogs& file_dialogs() { return current ? *current : system_dialogs(); }

FileDialogs* set_file_dialogs(FileDialogs* dialogs) {
    FileDialogs* was = current;
    current = dialogs;
    return was;
}

int getfilesavename(const QString& title, QString& path, QString& file_name, const QString& default_extension,
                    const QString& filters) {
    SaveRequest r{title, default_extension, parse_filters(filters)};
    return file_dialogs().save_name(r, path, file_name);
}

int getfileopenname(const QString& title, QString& path, QString& file_name, const QString& default_extension,
                    const QString& filters) {
    SaveRequest r{title, default_extension, parse_filters(filters)};
    return file_dialogs().open_name(r, path, file_name);
}

}  // namespace orv
