#pragma once
// A file made immutable for the guard's life, as `chattr +i` makes it: not even root can
// replace it, and a process that already holds it open gets "Operation not permitted" on
// every write. Ok() tells whether the file system and the user allow it.
#include <QtCore/QFile>
#include <QtCore/QString>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

class ArquivoImutavel {
public:
    explicit ArquivoImutavel(const QString& caminho) : fd_(::open(QFile::encodeName(caminho).constData(), O_RDONLY))
    {
        int flags = 0;
        ok_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0
              && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~ArquivoImutavel() { Libera(); }
    ArquivoImutavel(const ArquivoImutavel&) = delete;
    ArquivoImutavel& operator=(const ArquivoImutavel&) = delete;

    bool Ok() const { return ok_; }
    // Writable again before the guard's end.
    void Libera()
    {
        int flags = 0;
        if (ok_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        ok_ = false;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool ok_ = false;
};
