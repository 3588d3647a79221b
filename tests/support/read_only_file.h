// Writes that fail as they do on a full or read-only file system, for as long as the object lives.
//
//   NoFileGrows    a file-size limit of 0 bytes for this process: every write that would grow a file
//                  fails (with EFBIG; the signal it raises is ignored), whoever the process runs as.
//   ReadOnlyFile   one file made read-only, also for a program that holds it open for writing and
//                  runs as root: the file system's immutable flag, so every write to the file fails
//                  as it does on a file system that turned read-only. Where the flag cannot be set
//                  (no right to, or a file system without it) NoFileGrows stands in: a database's
//                  journal cannot be written either.
//
// ok() tells whether the writes now fail; the destructor takes it back.
#pragma once

#include <QString>
#include <memory>

namespace orv::test {

class NoFileGrows {
public:
    NoFileGrows();
    ~NoFileGrows();
    NoFileGrows(const NoFileGrows&) = delete;
    NoFileGrows& operator=(const NoFileGrows&) = delete;
    bool ok() const { return limited_; }

private:
    bool limited_ = false;
    unsigned long long old_limit_ = 0;
};

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return immutable_ || (no_growth_ && no_growth_->ok()); }

private:
    QString path_;
    bool immutable_ = false;
    std::unique_ptr<NoFileGrows> no_growth_;
};

}  // namespace orv::test
