// The file-save and file-open dialogs. The program shows Qt's own dialogs (not the desktop's), so that they
// speak the language of the translations the program loaded; tests install their own FileDialogs that
// answers with a path (or a cancel) without showing anything.
#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace orv {

struct FileFilter {
    QString description;  // "Excel文件(*.xlsx)"
    QString pattern;      // "*.xlsx"
};

struct SaveRequest {
    QString title;              // empty: the dialog's own title for saving or opening
    QString default_extension;  // added to a name typed without one ("xlsx", "TXT")
    std::vector<FileFilter> filters;
};

// Reads a filter list written as description and pattern pairs separated by commas
// ("Excel文件(*.xlsx),*.xlsx,文本文件 (*.TXT),*.txt,"); an empty last field is ignored.
std::vector<FileFilter> parse_filters(const QString& text);

// The name a file is saved under: a name that ends in the extension of one of the filters (in any
// case) stays as it is; any other gets the first filter's extension added, so that the name says
// what the file holds ("计划.txt" in a dialog for "*.xlsx" becomes "计划.txt.xlsx"; nothing the user
// typed is dropped, since a dot may be part of a name, as in "高一.3班"). Without a filter that
// names an extension the path stays as it is.
QString path_with_extension(const QString& path, const std::vector<FileFilter>& filters);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Asks for the name of a file to write: 1 with the full path and the bare file name, 0 when
    // the user cancelled, -1 when the dialog could not be shown.
    virtual int save_name(const SaveRequest& request, QString& path, QString& file_name);
    // Asks for an existing file to read, with the same answers.
    virtual int open_name(const SaveRequest& request, QString& path, QString& file_name);
};

FileDialogs& file_dialogs();
// Installs a replacement (nullptr puts Qt's dialog back); returns the one that was in use.
FileDialogs* set_file_dialogs(FileDialogs* dialogs);

// Shows the save dialog through the FileDialogs in use; the path answered ends in the extension of
// a filter (path_with_extension).
int getfilesavename(const QString& title, QString& path, QString& file_name, const QString& default_extension,
                    const QString& filters);
// Shows the open dialog through the FileDialogs in use.
int getfileopenname(const QString& title, QString& path, QString& file_name, const QString& default_extension,
                    const QString& filters);

}  // namespace orv
