#pragma once
// Files the makers' libraries write and the drivers pass on. The libraries name Windows
// paths (C:\Retorno.txt), which live under the base folder (drives/c/Retorno.txt). A file
// the fiscal menu hands to the tax authority is copied into "Arquivos Fiscais" under the
// last 12 characters of its name (or a name the driver gives), signed before or after the
// copy and renamed after, and the library's copy is removed; the first step that fails is
// reported and the rest not tried.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <optional>

// Where a path named by a library (or the driver, for the library) is on this machine.
QString CaminhoArquivoBiblioteca(const QString& caminhoWindows);

// The lines of a file a library wrote (1252, CR LF); none with the reason in `falha` when
// it cannot be read.
std::optional<QStringList> LeArquivoBiblioteca(const QString& arquivo, QString& falha);

struct TPassosArquivoFiscal {
    bool assina = false;      // the EAD line appended to the library's file before the copy
    QString sufixo;           // appended to the copy's name afterwards (".TXT"), empty for none
    QStringList apagaJunto;   // suffixes of companion files of the library's to delete (".mfd")
    QString nome;             // the copy's name; empty: the last 12 characters of the library's
    bool assinaCopia = false; // the EAD line appended to the copy (a copy that cannot be signed is removed)
};

struct TArquivoFiscalGuardado {
    bool ok = false;
    QString caminho; // the file in the folder, after the rename
    QString falha;   // the first failure, for the operator
};

// Copies the library's file (a path as the library gave it) into the folder, overwriting.
TArquivoFiscalGuardado GuardaArquivoFiscal(const QString& arquivoBiblioteca, const QString& pastaArquivosFiscais,
                                           const TPassosArquivoFiscal& passos);
