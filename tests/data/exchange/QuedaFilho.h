#pragma once
// The crash tests' child: this test program run again as one test that kills itself
// (SIGKILL) right after its n-th write to any file, and the base folder put back whole
// between two runs.
#include "data/dbf/Arquivo.h"
#include "harness/BaseFolder.h"
#include "harness/ChildTest.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QRegularExpression>
#include <csignal>
#include <iostream>

namespace queda {

// The prepared transaction of coupon 000042\'s closing, as the till describes it.
inline const QString kDescricaoFechamento = QStringLiteral("VORPANE ECF EMPRESA 01 PDV 0001 CUPOM 000042 FECHAMENTO");

inline int alvo = 0;
inline int contadas = 0;

inline void Conta()
{
    if (++contadas == alvo)
        std::raise(SIGKILL);
}

// Counts the writes from now on, killed at the `n`-th (0: never).
inline void ContaEscritas(int n)
{
    contadas = 0;
    alvo = n;
    dbf::DefineObservadorGravacao(&Conta);
}

// Stops counting and tells the parent how many writes were made.
inline void InformaEscritas()
{
    dbf::DefineObservadorGravacao(nullptr);
    std::cout << "ESCRITAS " << contadas << std::endl;
}

inline int Escritas(const ChildRun& run)
{
    const auto m = QRegularExpression(QStringLiteral("ESCRITAS (\\d+)")).match(run.output);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every file below the base folder, to put back before each run.
inline QMap<QString, QByteArray> Guarda(const TempBaseFolder& pasta)
{
    QMap<QString, QByteArray> arquivos;
    QDirIterator it(pasta.Path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (f.open(QIODevice::ReadOnly))
            arquivos.insert(caminho, f.readAll());
    }
    return arquivos;
}

inline void Restaura(const TempBaseFolder& pasta, const QMap<QString, QByteArray>& arquivos)
{
    QDirIterator it(pasta.Path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (!arquivos.contains(caminho))
            QFile::remove(caminho);
    }
    for (auto i = arquivos.cbegin(); i != arquivos.cend(); ++i)
        pasta.WriteBytes(QDir(pasta.Path()).relativeFilePath(i.key()), i.value());
}

} // namespace queda
