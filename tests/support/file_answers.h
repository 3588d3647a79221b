// Answers the file dialogs in tests: while a FileAnswers lives, every save or open dialog takes the
// next answer from its queue (a path, or a cancel) and is recorded. A dialog that no answer was
// queued for fails the running test, and so does an answer left over at the end.
#pragma once

#include <deque>
#include <vector>

#include "runtime/ui/file_dialog.h"

namespace orv::test {

class FileAnswers : public FileDialogs {
public:
    FileAnswers();
    ~FileAnswers() override;
    FileAnswers(const FileAnswers&) = delete;
    FileAnswers& operator=(const FileAnswers&) = delete;

    FileAnswers& path(const QString& full_path);
    FileAnswers& cancel();

    int save_name(const SaveRequest& request, QString& path, QString& file_name) override;
    int open_name(const SaveRequest& request, QString& path, QString& file_name) override;
    const std::vector<SaveRequest>& asked() const { return asked_; }

private:
    std::deque<QString> answers_;  // a null QString cancels
    std::vector<SaveRequest> asked_;
    FileDialogs* previous_;
};

}  // namespace orv::test
