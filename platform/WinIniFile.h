#pragma once
// INI files with the semantics of the Windows profile functions the shared files
// were written for: code page 1252, case-insensitive names, first duplicate wins,
// values trimmed with matching quotes stripped. Every write goes to disk at once,
// atomically (temporary file, fsync, rename), keeping the other lines as they were; a file
// the till writes is left readable by its owner only.
// Every read sees the file as it is on disk now (another program may have changed it): the
// file is read again only when its size, time or identity changed, and what was read is
// shared by every WinIniFile of the process. Of a section name that appears twice only the
// first section counts.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <memory>
#include <stdexcept>

namespace plataforma {

class ErroIni : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WinIniFile {
public:
    explicit WinIniFile(const QString& caminho); // a missing file reads as empty
    ~WinIniFile();
    WinIniFile(const WinIniFile&) = delete;
    WinIniFile& operator=(const WinIniFile&) = delete;

    const QString& Caminho() const;
    // Times this process took a file's content anew from disk (of every file): at the first
    // read and after another program changed it, never for an unchanged file.
    static quint64 Releituras();
    QString ReadString(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    // "$1F" is hexadecimal; text that is not an integer gives the default.
    int ReadInteger(const QString& secao, const QString& chave, int padrao) const;
    bool SectionExists(const QString& secao) const; // a section without entries does not exist
    bool ValueExists(const QString& secao, const QString& chave) const;
    QStringList ReadSection(const QString& secao) const; // key names in file order
    QStringList ReadSections() const;

    // Raise ErroIni when the file cannot be written, or when the written value would not
    // read back (a line a reader cannot place, a UTF-16 file): the message names the file
    // and the line, and the old file stays whole.
    void WriteString(const QString& secao, const QString& chave, const QString& valor);
    void WriteInteger(const QString& secao, const QString& chave, int valor);
    void DeleteKey(const QString& secao, const QString& chave);

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace plataforma
