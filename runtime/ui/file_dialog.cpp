#include "runtime/ui/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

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

// The extension a pattern names ("xlsx" of "*.xlsx"); empty for one such as "*".
QString pattern_extension(const QString& pattern) {
    const QString first = pattern.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    if (!first.startsWith(QLatin1String("*.")) || first.size() < 3) return {};
    const QString ext = first.mid(2);
    return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? QString() : ext;
}

}  // namespace

QString path_with_extension(const QString& path, const std::vector<FileFilter>& filters) {
    QString first;
    const QString name = QFileInfo(path).fileName();
    for (const FileFilter& f : filters) {
        const QString ext = pattern_extension(f.pattern);
        if (ext.isEmpty()) continue;
        if (first.isEmpty()) first = ext;
        if (name.endsWith(QLatin1Char('.') + ext, Qt::CaseInsensitive) && name.size() > ext.size() + 1) return path;
    }
    return first.isEmpty() ? path : path + QLatin1Char('.') + first;
}

namespace {

// Qt's dialog; in saving (given the filters) it settles the name the file gets before it accepts.
// When that is not the name as typed, the question whether to replace a file is asked here, about
// that very file (Qt's own asks about the name as typed).
class FileNameDialog : public QFileDialog {
public:
    FileNameDialog(QWidget* parent, const QString& title, std::vector<FileFilter> filters)
        : QFileDialog(parent, title), filters_(std::move(filters)) {}

    // The name settled on, when it differs from the one typed.
    const QString& named() const { return named_; }

    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
            const QString named = path_with_extension(files.first(), filters_);
            if (named != files.first()) {
                const QString question =
                    QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?");
                if (QFileInfo::exists(named) &&
                    QMessageBox::warning(this, windowTitle(), question.arg(QFileInfo(named).fileName()),
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                    return;
                named_ = named;
                QDialog::accept();
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    std::vector<FileFilter> filters_;
    QString named_;
};

int run_dialog(const SaveRequest& request, bool save, QString& path, QString& file_name) {
    // Qt's own dialog, in the language of the translations the program loaded; without a title of
    // the caller's it is titled for what it does ("打开", "另存为").
    FileNameDialog dialog(QApplication::activeWindow(), request.title, save ? request.filters : std::vector<FileFilter>{});
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    if (dialog.exec() != QDialog::Accepted) return 0;
    if (!dialog.named().isEmpty()) {
        path = dialog.named();
    } else {
        if (dialog.selectedFiles().isEmpty()) return 0;
        path = dialog.selectedFiles().first();
    }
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
    const int answer = file_dialogs().save_name(r, path, file_name);
    if (answer == 1) {
        path = path_with_extension(path, r.filters);
        file_name = QFileInfo(path).fileName();
    }
    return answer;
}

int getfileopenname(const QString& title, QString& path, QString& file_name, const QString& default_extension,
                    const QString& filters) {
    SaveRequest r{title, default_extension, parse_filters(filters)};
    return file_dialogs().open_name(r, path, file_name);
}

}  // namespace orv
