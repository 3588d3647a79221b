// Makes a file read-only for as long as the object lives, also for a program that holds it open for
// writing and runs as root: the file system's immutable flag, so every write to the file fails as
// it does on a file system that turned read-only. Where the flag cannot be set (no right to, or a
// file system without it), a file-size limit of 0 bytes for this process stands in: every write
// that would grow a file (a database's journal among them) fails the same way. ok() tells whether
// either holds; the destructor takes it back.
#pragma once

#include <QString>

namespace orv::test {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return immutable_ || size_limited_; }
    // Makes the file writable again before the object goes.
    void release();

private:
    QString path_;
    bool immutable_ = false;
    bool size_limited_ = false;
    unsigned long long old_limit_ = 0;
};

}  // namespace orv::test
