/*
 * Makes writes fail in one of two ways and undoes it on destruction. ReadOnlyFile first tries the
 * file's immutable flag and falls back to the process-wide size limit of NoFileGrows if that is
 * refused. Each object remembers what it managed to change, so its destructor reverts only that.
 */
#include "support/read_only_file.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orv::test {

namespace {

bool set_immutable(const QString& path, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The flags are read first and written back with one bit changed, so the file's other
    // attributes survive.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

}  // namespace

NoFileGrows::NoFileGrows() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return;
    old_limit_ = limit.rlim_cur;
    // A write beyond the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit drops; the hard limit stays, which lets an unprivileged process raise
    // the soft one again.
    limit.rlim_cur = 0;
    limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

NoFileGrows::~NoFileGrows() {
    if (!limited_) return;
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = old_limit_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path) {
    immutable_ = set_immutable(path_, true);
    if (!immutable_) no_growth_ = std::make_unique<NoFileGrows>();
}

ReadOnlyFile::~ReadOnlyFile() {
    if (immutable_) set_immutable(path_, false);
}

}  // namespace orv::test
