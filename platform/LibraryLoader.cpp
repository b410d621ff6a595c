/*
 * Opens a shared library with dlopen and stores the addresses of its functions in the caller's
 * pointers. Both constructors settle arquivo_ first and then call Abre, which fills handle_ or
 * throws, so a constructed object holds an open library. Vincula and VinculaDisponiveis share one
 * look-up, Procura, and differ in how they treat the names it did not find. The pointers they set
 * lead into the library, so the object must outlive their use.
 */
#include "platform/LibraryLoader.h"

#include "platform/BaseFolder.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStringList>
#include <dlfcn.h>

namespace plataforma {
namespace {

QString ErroDl()
{
    // dlerror clears the message as it returns it, so a failure's text can be fetched once.
    const char* texto = dlerror();
    return texto ? QString::fromLocal8Bit(texto) : QStringLiteral("erro desconhecido");
}

[[noreturn]] void Falha(const QString& texto)
{
    throw ErroBiblioteca(texto.toStdString());
}

} // namespace

QString Biblioteca::NomeLocal(const QString& nomeWindows)
{
    // "C:\drv\BEMAFI32.DLL" becomes "BEMAFI32.DLL", then "libBEMAFI32.so": the letter case is
    // kept, which matters to a case-sensitive file system.
    QString nome = nomeWindows.section(u'\\', -1).section(u'/', -1);
    if (nome.endsWith(QStringLiteral(".dll"), Qt::CaseInsensitive))
        nome.chop(4);
    return QStringLiteral("lib") + nome + QStringLiteral(".so");
}

Biblioteca::Biblioteca(const QString& nomeWindows)
{
    const QString nome = NomeLocal(nomeWindows);
    const QString local = CaminhoBase(nome);
    // A copy in the base folder that fails to load is an error in itself: falling back to
    // another copy on the library path would hide it.
    arquivo_ = QFileInfo::exists(local) ? local : nome;
    Abre(nomeWindows);
}

Biblioteca::Biblioteca(const QString& nomeWindows, const QString& pasta)
{
    // dlopen searches the library path for a bare name only: a path with a slash is taken
    // as it stands.
    arquivo_ = QFileInfo(QDir(pasta), NomeLocal(nomeWindows)).absoluteFilePath();
    Abre(nomeWindows);
}

void Biblioteca::Abre(const QString& nomeWindows)
{
    dlerror();
    // RTLD_NOW makes an unresolved function fail here, not at its first call in the middle of an
    // operation; RTLD_LOCAL keeps this library's symbols from serving libraries loaded later.
    handle_ = dlopen(QFile::encodeName(arquivo_).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        Falha(QStringLiteral("Não foi possível carregar a biblioteca \"%1\" (%2): %3")
                  .arg(nomeWindows, arquivo_, ErroDl()));
}

Biblioteca::~Biblioteca()
{
    if (handle_)
        dlclose(handle_);
}

std::vector<void*> Biblioteca::Procura(const std::vector<Simbolo>& simbolos, QStringList& faltam) const
{
    std::vector<void*> enderecos;
    for (const Simbolo& s : simbolos) {
        // Drops any older message, so that what dlerror says after dlsym concerns this symbol.
        dlerror();
        void* p = dlsym(handle_, s.nome);
        const char* erro = dlerror();
        if (erro || !p) {
            faltam.append(QStringLiteral("%1 (%2)").arg(
                QString::fromLatin1(s.nome), erro ? QString::fromLocal8Bit(erro) : QStringLiteral("endereço nulo")));
            p = nullptr;
        }
        // A missing symbol still takes its place as null: callers pair the two lists by index.
        enderecos.push_back(p);
    }
    return enderecos;
}

void Biblioteca::Vincula(const std::vector<Simbolo>& simbolos) const
{
    QStringList faltam;
    const std::vector<void*> enderecos = Procura(simbolos, faltam);
    if (!faltam.isEmpty())
        Falha(QStringLiteral("A biblioteca \"%1\" não contém %2 função(ões) necessária(s): %3")
                  .arg(arquivo_)
                  .arg(faltam.size())
                  .arg(faltam.join(QStringLiteral("; "))));
    // Reached with nothing missing, so no pointer changes before the whole list is known to be
    // there.
    for (size_t i = 0; i < simbolos.size(); ++i)
        simbolos[i].atribui(enderecos[i]);
}

QStringList Biblioteca::VinculaDisponiveis(const std::vector<Simbolo>& simbolos) const
{
    QStringList detalhes;
    const std::vector<void*> enderecos = Procura(simbolos, detalhes);
    QStringList faltam;
    for (size_t i = 0; i < simbolos.size(); ++i) {
        if (enderecos[i])
            simbolos[i].atribui(enderecos[i]);
        else
            faltam.append(QString::fromLatin1(simbolos[i].nome));
    }
    return faltam;
}

} // namespace plataforma
