// The one-line DAV header file "ArqDAVAnexoVI.txt" of the fiscal files' folder, signed.
// The ECF fields keep the layout's placeholder "a": the file names no printer of its own.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEmpresa.h"
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"

namespace {

// Trimmed, then cut or padded with blanks on the right to exactly `n` characters.
QString Texto(const QString& texto, int n)
{
    return Funcoes()->AlinhaEsquerda(texto.trimmed(), n, true);
}

// A registration as the layout takes it: digits only, zeros on the left, exactly `n`.
// Only the dots are named by the layout, but a CNPJ typed with "/" and "-" would
// otherwise push every later field out of its column.
QString Numero(const QString& texto, int n)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos += c;
    return Funcoes()->PreencheZeros(digitos, n).right(n);
}

QString LinhaR1(const TFilial* filial, const TParamDadosAplicativo& app, const QDate& inicio, const QDate& fim)
{
    const QString hoje = Relogio().Hoje().toString(QStringLiteral("yyyyMMdd"));
    const QString dataFormato = QStringLiteral("yyyyMMdd");
    return QStringLiteral("R1") + Texto(QStringLiteral("a"), 20) + QStringLiteral("a") + Texto(QStringLiteral("a"), 7)
           + Texto(QStringLiteral("a"), 20) + Texto(QStringLiteral("a"), 20) + Texto(QStringLiteral("a"), 10) + hoje
           + QStringLiteral("000000") + Numero(QStringLiteral("1"), 3)
           + Numero(filial ? filial->GetCGC() : QString(), 14)
           + Texto(filial ? QString(filial->GetInscEst()).remove(QLatin1Char('.')) : QString(), 14)
           + Numero(app.CNPJ, 14) + Numero(QStringLiteral("1"), 14) + Numero(QStringLiteral("1"), 14)
           + Texto(app.RAZAOSOCIAL, 40) + Texto(app.NOMECOMERCIAL, 40) + Texto(app.VERSAO, 10) + Texto(app.MD5, 32)
           + inicio.toString(dataFormato) + fim.toString(dataFormato) + Texto(QStringLiteral("a"), 4);
}

} // namespace

void TDmFireBird::GeraArquivoDav(const QDate& dataInicial, const QDate& dataFinal)
{
    const auto filial = BuscaFilial();
    QStringList linhas{LinhaR1(filial.get(), Params().DadosAplicativo, dataInicial, dataFinal)};
    Funcoes()->AssinaEADLista(linhas);
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    plataforma::GravaArquivoAtomico(
        pasta + QStringLiteral("ArqDAVAnexoVI.txt"),
        plataforma::ParaCp1252(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    MostraMensagem(QStringLiteral("Arquivo gerado com sucesso em ") + pasta.chopped(1), mtInformacao);
}
