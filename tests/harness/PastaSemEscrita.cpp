/*
 * Makes a folder refuse writes for the guard's life and puts modes and ownership back afterwards.
 * For root, chmod alone would not stop a write, so the constructor does its chown and chmod work
 * first and changes the thread's file-system identity last; the destructor takes root's identity
 * back before it undoes the rest.
 */
#include "PastaSemEscrita.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kNinguem = 65534;

unsigned Modo(const QString& caminho)
{
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0755u;
}

void MudaModo(const QString& caminho, unsigned modo)
{
    ::chmod(QFile::encodeName(caminho).constData(), mode_t(modo));
}

} // namespace

PastaSemEscrita::PastaSemEscrita(const QString& pasta, const QString& chave) : pasta_(pasta), chave_(chave)
{
    modoPasta_ = Modo(pasta_);
    root_ = ::geteuid() == 0;
    if (root_) {
        for (const QString& d : {QFileInfo(chave_).absolutePath(), QFileInfo(pasta_).absolutePath()}) {
            passagens_ << std::pair{d, Modo(d)};
            MudaModo(d, Modo(d) | 0011);
        }
        struct stat st {};
        ::stat(QFile::encodeName(chave_).constData(), &st);
        donoChave_ = st.st_uid;
        grupoChave_ = st.st_gid;
        if (::chown(QFile::encodeName(chave_).constData(), kNinguem, kNinguem) != 0)
            return;
    }
    MudaModo(pasta_, 0555);
    if (root_) {
        ::setfsgid(kNinguem);
        ::setfsuid(kNinguem);
    }
}

PastaSemEscrita::~PastaSemEscrita()
{
    if (root_) {
        ::setfsuid(0);
        ::setfsgid(0);
        if (::chown(QFile::encodeName(chave_).constData(), donoChave_, grupoChave_) != 0)
            return;
        // Reverse order matters when both folders are the same: 0700 is saved first, then the
        // already widened 0711, and undoing backwards ends at 0700.
        for (auto it = passagens_.crbegin(); it != passagens_.crend(); ++it)
            MudaModo(it->first, it->second);
    }
    MudaModo(pasta_, modoPasta_);
}
