#include "fiscal/RelatorP.h"

#include "fiscal/PrintFast.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

QString ArquivoRelatorP()
{
    return plataforma::CaminhoBase(QStringLiteral("RelatorP.ini"));
}

QString SecaoRelatorP(const TPrintFast& job)
{
    return QStringLiteral("%1|%2|0|%3").arg(job.Sistema, job.OpcaoMenu, job.ConfigLocal);
}

bool GravaRelatorP(const TPrintFast& job, QString& erro)
{
    // The values are written into a copy that replaces the file in one rename, so a failure
    // halfway leaves the settings as they were.
    const QString destino = ArquivoRelatorP();
    const QString novo = destino + QStringLiteral(".novo");
    QFile::remove(novo);
    if (QFileInfo::exists(destino) && !QFile::copy(destino, novo)) {
        erro = QStringLiteral("não foi possível copiar ") + destino;
        return false;
    }
    try {
        plataforma::WinIniFile ini(novo);
        const QString secao = SecaoRelatorP(job);
        ini.WriteString(secao, QStringLiteral("SISTEMA"), job.Sistema);
        ini.WriteString(secao, QStringLiteral("OPCAOMENU"), job.OpcaoMenu);
        ini.WriteString(secao, QStringLiteral("NUMERORELATORIO"), QStringLiteral("0"));
        ini.WriteString(secao, QStringLiteral("CONFIGLOCAL"), job.ConfigLocal);
        ini.WriteInteger(secao, QStringLiteral("TamFonteWin"), job.TamFonteWin);
        ini.WriteInteger(secao, QStringLiteral("Zoom"), job.Zoom);
    } catch (const plataforma::ErroIni& e) {
        erro = QString::fromUtf8(e.what());
        QFile::remove(novo);
        return false;
    }
    if (std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(destino).constData()) != 0) {
        erro = destino + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(novo);
        return false;
    }
    return true;
}
