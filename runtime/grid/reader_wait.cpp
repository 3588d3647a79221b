/*
 * Presents a sheet reader as a job that can be waited for, passing the job's questions and its
 * cancel on to the reader.
 */
#include "runtime/grid/reader_wait.h"

#include "runtime/files/sheetreader.h"
#include "runtime/text/clean_text.h"
#include "runtime/ui/prompter.h"

namespace orv {

namespace {

class ReaderJob : public Job {
public:
    ReaderJob(SheetReader& reader, const QString& file_name) : reader_(reader), file_name_(file_name) {}
    // The reader is only borrowed and may outlive the job, so the wake must not stay connected to
    // it.
    ~ReaderJob() override { QObject::disconnect(woken_); }

    QString progress_text() const override { return QStringLiteral("正在读取文件%1……").arg(quoted(file_name_)); }
    bool finished() const override { return reader_.finished(); }
    void when_finished(std::function<void()> wake) override {
        // Dropping the earlier connection first keeps at most one wake; an empty `wake` just
        // disconnects.
        QObject::disconnect(woken_);
        if (wake) woken_ = QObject::connect(&reader_, &SheetReader::ended, std::move(wake));
    }
    void cancel() override { reader_.cancel(); }

private:
    SheetReader& reader_;
    QString file_name_;
    QMetaObject::Connection woken_;
};

}  // namespace

ReaderWait wait_in_window(const QString& file_name) {
    return [file_name](SheetReader& reader) {
        ReaderJob job(reader, file_name);
        return wait_for(job);
    };
}

}  // namespace orv
