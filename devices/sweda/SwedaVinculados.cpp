// The Sweda linked vouchers after a coupon (cards, cheques, receivable, credit, the sale's
// voucher collection), the receipt voucher, the TEF receipt and the management report.
#include "devices/sweda/classSweda.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"

#include <QtCore/QCoreApplication>

namespace {

const QString kFechaVinculado = QStringLiteral(".12N");
const QString kGratos = QStringLiteral("0     GRATOS PELA PREFERENCIA ! }");
constexpr int kEsperaRelatorioMs = 4000;

// The receipts of a list's entries printed by `imprime` into one voucher, which appends the
// blank lines to them; the entries get their changed lists back. `pulaVazios`: an entry
// without lines has no receipt.
template <class Lista, class Le, class Grava, class Imprime>
bool ImprimeDaLista(Lista& lista, Le le, Grava grava, bool pulaVazios, Imprime imprime)
{
    QList<QStringList> linhas;
    for (const auto& item : lista)
        linhas.append(le(*item));
    QList<QStringList*> comprovantes;
    for (QStringList& l : linhas)
        if (!pulaVazios || !l.isEmpty())
            comprovantes.append(&l);
    const bool ok = imprime(comprovantes);
    qsizetype i = 0;
    for (const auto& item : lista)
        grava(*item, linhas.at(i++));
    return ok;
}

} // namespace

bool TSweda::ImprimeLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas)
        if (!EnviaComando(QStringLiteral(".080") + linha.left(NumeroColunas).leftJustified(NumeroColunas, u' ')))
            return false;
    return true;
}

bool TSweda::AbreVinculado(const QString& codigoForma, const QString& resto)
{
    QString coo;
    RetornaCOO(coo);
    const int antes = RetornaNumeroCOO();
    const QString comando =
        QStringLiteral(".1900") + Funcoes()->PreencheZeros(coo, 6).mid(2, 4) + codigoForma.left(2) + resto;
    return EnviaRegistro(comando, QStringLiteral("Abertura do comprovante vinculado ao cupom ") + coo,
                         [this, antes] {
                             const int agora = RetornaNumeroCOO();
                             return antes > 0 && agora > 0 ? std::optional<bool>(agora > antes) : std::nullopt;
                         })
           == TEnvio::Feito;
}

bool TSweda::AbreVinculadoTef(const QString& codigoForma)
{
    return AbreVinculado(codigoForma, QString(20, u' '));
}

bool TSweda::ImprimeVinculadoTef(const QString& codigoForma, QList<QStringList*> comprovantes)
{
    if (!AbreVinculadoTef(codigoForma))
        return false;
    const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
    for (QStringList* linhas : comprovantes) {
        for (int i = 0; i < vias.linhasBranco; ++i)
            linhas->append(QStringLiteral(" "));
        for (int via = 0; via < vias.vias; ++via) {
            if (via > 0)
                dorme_(vias.intervaloMs);
            if (!ImprimeLinhas(*linhas)) {
                (void)EnviaComando(ComandoFimVinculadoTef(), false);
                return false;
            }
        }
    }
    (void)EnviaComando(ComandoFimVinculadoTef());
    return true;
}

bool TSweda::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    return ImprimeDaLista(
        cartoes, [](const TCartao& c) { return c.GetLinhasComprovante(); },
        [](TCartao& c, const QStringList& l) { c.SetLinhasComprovante(l); }, false,
        [this](const QList<QStringList*>& comprovantes) {
            return ImprimeVinculadoTef(CodigoForma(fpCartao), comprovantes);
        });
}

// A cheque not consulted through TEF has no receipt to print.
bool TSweda::ImprimeVinculadoCheques(TColCheques& cheques)
{
    return ImprimeDaLista(
        cheques, [](const TCheque& c) { return c.GetLinhasConsulta(); },
        [](TCheque& c, const QStringList& l) { c.SetLinhasConsulta(l); }, true,
        [this](const QList<QStringList*>& comprovantes) {
            return ImprimeVinculadoTef(CodigoForma(fpCheque), comprovantes);
        });
}

// The receivable and credit vouchers print what they can: a lost line does not stop them.
bool TSweda::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    if (!AbreVinculado(CodigoForma(fpReceber), QString()))
        return false;
    return ImprimeLinhasEFecha(linhasParcelas, ComandoFechamento + kGratos);
}

bool TSweda::ImprimeLinhasEFecha(const QStringList& linhas, const QString& fechamento)
{
    // A refused line does not stop the voucher; the close's reply is not handled (no
    // message), only read for the answer.
    bool impressas = true;
    for (const QString& linha : linhas)
        impressas = ImprimeLinhas({linha}) && impressas;
    (void)EnviaComando(fechamento, false);
    return TComponenteSwecf::Sucesso(UltimaResposta()) && impressas;
}

void TSweda::ImprimeVinculadoCreditoTroco(const QStringList& linhas)
{
    if (!AbreVinculado(CodigoForma(fpCheque), QString()))
        return;
    for (const QString& linha : linhas)
        (void)ImprimeLinhas({linha});
    (void)EnviaComando(ComandoFechamento + kGratos, false);
}

bool TSweda::ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas)
{
    QString quebradas;
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    if (!AbreVinculado(dados.codFormaPagto, QString(20, u' ')))
        return false;
    const TViasVinculado vias = ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo);
    for (int i = 0; i < vias.linhasBranco; ++i)
        texto.append(QStringLiteral(" "));
    for (int via = 0; via < vias.vias; ++via)
        if (!ImprimeLinhas(texto)) {
            (void)EnviaComando(kFechaVinculado, false);
            return false;
        }
    (void)EnviaComando(kFechaVinculado);
    return true;
}

bool TSweda::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    for (const auto& cupom : comprovantes) {
        if (!AbreVinculado(cupom->GetCodFormaPagto(), QString(20, u' ')))
            return false;
        for (int via = 0; via < cupom->GetCopias(); ++via)
            if (!ImprimeLinhas(cupom->GetLinhas())) {
                (void)EnviaComando(kFechaVinculado);
                return false;
            }
        (void)EnviaComando(kFechaVinculado);
    }
    return true;
}

bool TSweda::ImprimeComprovanteTef(const QStringList& linhas)
{
    QStringList relatorio = linhas;
    const int brancos = ParamsEcf()->Tef.ESPACOENTRELIN;
    for (int via = 1; via < ParamsEcf()->Tef.NUMEROVIAS; ++via) {
        for (int i = 0; i < brancos; ++i)
            relatorio.append(QString());
        relatorio.append(linhas);
    }
    // Ends a voucher or report a failure left open; with none open the refusal is expected.
    (void)EnviaComando(ComandoFechamento, false);
    return ImprimeRelatorioGerencial(relatorio);
}

// The printer's status tells an open coupon, not a voucher, report or non-fiscal receipt: with
// no coupon open the closing command ends any of them, and its refusal tells whether one was
// open (a receipt not paid yet stays so); no answer tells nothing. A coupon open is the
// start's other check's, never closed here.
bool TSweda::FechaComprovantesPendentes()
{
    if (ExisteCupomAberto())
        return true;
    (void)EnviaComando(ComandoFechamento + u'0' + QString(NumeroColunas, u' '), false);
    const QString& resposta = UltimaResposta();
    return resposta.isEmpty() || TComponenteSwecf::Sucesso(resposta)
           || resposta.contains(QLatin1String("ERRO-OPERACAO NAO ABERTA"));
}

// A report that lost a line is not the report asked for: it is closed all the same, so the
// printer is not left inside it, and answers False.
bool TSweda::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    QCoreApplication::processEvents();
    (void)EnviaComando(QStringLiteral(".13S"), false);
    if (!UltimaResposta().startsWith(QLatin1String(".+")) && !UltimaResposta().startsWith(QLatin1String(".]"))) {
        dorme_(kEsperaRelatorioMs);
        if (!EnviaComando(QStringLiteral(".13S")))
            return false;
    }
    const bool linhasOk = ImprimeLinhas(linhas);
    return EnviaComando(QStringLiteral(".08")) && linhasOk;
}
