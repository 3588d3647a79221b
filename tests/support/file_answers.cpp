/*
 * Takes over the file dialogs on construction and puts the previous handler back on destruction,
 * so nested instances must end in reverse order of creation. Save and open dialogs share one
 * queue, first in, first out.
 */
#include "support/file_answers.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace orv::test {

FileAnswers::FileAnswers() : previous_(set_file_dialogs(this)) {}

FileAnswers::~FileAnswers() {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " file dialog answers were not asked for";
    set_file_dialogs(previous_);
}

FileAnswers& FileAnswers::path(const QString& full_path) {
    // Null means cancel in the queue, so a null path is swapped for a literal that is not null.
    answers_.push_back(full_path.isNull() ? QStringLiteral("") : full_path);
    return *this;
}

FileAnswers& FileAnswers::cancel() {
    answers_.push_back(QString());
    return *this;
}

int FileAnswers::open_name(const SaveRequest& request, QString& path, QString& file_name) {
    return save_name(request, path, file_name);
}

int FileAnswers::save_name(const SaveRequest& request, QString& path, QString& file_name) {
    asked_.push_back(request);
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
        return 0;
    }
    const QString answer = answers_.front();
    answers_.pop_front();
    if (answer.isNull()) return 0;
    path = answer;
    file_name = QFileInfo(answer).fileName();
    return 1;
}

}  // namespace orv::test
