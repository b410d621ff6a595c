// Set-up tool: makes the till's local database from the schema scripts when it is missing.
//   CriaBanco [--demo] SCHEMA_FOLDER [DATABASE]
// Without DATABASE, the file named by [CONEXAO] CAMINHO of VorpaneECF.Ini in the base folder
// (VORPANE_HOME). An existing file is never touched, and a server path is refused: a shop's
// database belongs to the back office.
#include "data/firebird/Conexao.h"
#include "data/firebird/CriadorBanco.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <cstdio>

namespace {

int Falha(const QString& texto, int codigo)
{
    std::fprintf(stderr, "CriaBanco: %s\n", texto.toLocal8Bit().constData());
    return codigo;
}

QString CaminhoDoIni()
{
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    return ini.ReadString(QStringLiteral("CONEXAO"), QStringLiteral("CAMINHO"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.isEmpty() || args.size() > 2)
        return Falha(QStringLiteral("uso: CriaBanco [--demo] PASTA_SCHEMA [BANCO]"), 2);

    const QString configurado = args.size() == 2 ? args[1] : CaminhoDoIni();
    if (configurado.isEmpty())
        return Falha(QStringLiteral("[CONEXAO] CAMINHO está vazio."), 1);
    if (sql::CaminhoRemoto(configurado))
        return Falha(QStringLiteral("%1 é um banco de servidor; só um banco local é criado.").arg(configurado), 1);
    const QString caminho = plataforma::MapeiaCaminho(configurado);
    if (QFileInfo::exists(caminho)) {
        std::printf("CriaBanco: %s já existe; nada foi alterado.\n", caminho.toLocal8Bit().constData());
        return 0;
    }

    sql::ParametrosConexao p;
    p.caminho = caminho;
    p.usuario = QStringLiteral("SYSDBA");
    try {
        sql::CriaBancoVorpane(p, args[0], demo);
    } catch (const sql::ErroCriacaoBanco& e) {
        return Falha(QString::fromUtf8(e.what()), 1);
    }
    std::printf("CriaBanco: %s criado%s.\n", caminho.toLocal8Bit().constData(),
                demo ? " com os dados de demonstração" : "");
    return 0;
}
