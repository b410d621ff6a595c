// TBematech's linked vouchers after a coupon (cards, cheques, receivable, credit, the
// sale's voucher collection), the receipt voucher and the TEF receipt.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

// Builds a new helper for each use and hands it the library calls as callbacks, so the opening,
// line and closing sequence can live outside the driver. The callbacks hold this driver's pointer,
// so the helper must not outlive it.
TVinculado TBematech::Vinculado()
{
    TComandosVinculado c;
    c.abre = [this](const QString& forma, const QString& valor, const QString& coo) {
        return TrataRetorno(
            Bemafi().AbreComprovanteNaoFiscalVinculado(B(forma).constData(), B(valor).constData(), B(coo).constData()));
    };
    c.linha = [this](const QString& linha) {
        return TrataRetorno(Bemafi().UsaComprovanteNaoFiscalVinculado(B(linha).constData()));
    };
    c.fecha = [this] { return TrataRetorno(Bemafi().FechaComprovanteNaoFiscalVinculado()); };
    c.verificaStatus = [this] { return VerificaStatus(); };
    return TVinculado(std::move(c), dorme_);
}

bool TBematech::ImprimeVinculadoTef(const QString& formaPagto, double valor, QStringList& linhas)
{
    QString coo;
    // Read before the voucher is opened, because the opening command carries the COO of the coupon
    // it is linked to.
    RetornaCOO(coo);
    return Vinculado().Imprime(formaPagto, TextoValorDriver(valor), coo, linhas, ViasTef(ParamsEcf()->Tef));
}

// Every card goes under the same form name. The callback brings each one back to
// ImprimeVinculadoTef, which reads the COO anew and applies the TEF copy settings.
bool TBematech::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    return ImprimeVinculadosCartoes(
        cartoes, FormaPagto(fpCartao).nome,
        [this](const QString& f, double v, QStringList& l) { return ImprimeVinculadoTef(f, v, l); });
}

bool TBematech::ImprimeVinculadoCheques(TColCheques& cheques)
{
    return ImprimeVinculadosCheques(
        cheques, FormaPagto(fpCheque).nome,
        [this](const QString& f, double v, QStringList& l) { return ImprimeVinculadoTef(f, v, l); });
}

bool TBematech::ImprimeVinculadoSimples(const QString& formaPagto, double valor, const QStringList& linhas)
{
    QString coo;
    RetornaCOO(coo);
    // Imprime takes a list it may change, so it gets a copy and the caller's lines stay as they
    // were.
    QStringList copia = linhas;
    return Vinculado().Imprime(formaPagto, TextoValorDriver(valor), coo, copia, TViasVinculado{});
}

bool TBematech::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    // Without a current closing the value goes as 0; the voucher is still attempted.
    return ImprimeVinculadoSimples(FormaPagto(fpReceber).nome, Encerramento() ? Encerramento()->GetVlrReceber() : 0,
                                   linhasParcelas);
}

// Printed under the cheque form with the closing's cheque value. The result is dropped, so the
// caller is not told of a failure.
void TBematech::ImprimeVinculadoCreditoTroco(const QStringList& linhas)
{
    (void)ImprimeVinculadoSimples(FormaPagto(fpCheque).nome, Encerramento() ? Encerramento()->GetVlrCheque() : 0,
                                  linhas);
}

bool TBematech::ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas)
{
    QString quebradas;
    // Lines are joined into one text, wrapped to the printer's width and split again at the same
    // "\r\n", so a long line becomes several instead of losing its end.
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    // A receipt has no coupon behind it, so value and COO go empty. That is why the voucher is
    // opened here and not by Imprime, and the helper then only prints the copies and closes it.
    if (!ComandoComStatus(Bemafi().AbreComprovanteNaoFiscalVinculado(B(dados.nomeFormaPagto).constData(), "", "")))
        return false;
    return Vinculado().ImprimeViasEFecha(texto, ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo));
}

// All vouchers are tied to the COO read once at the start. The first failure ends the loop:
// vouchers already printed stay printed and the rest are not tried, so a repeated call prints the
// earlier ones again.
bool TBematech::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    QString coo;
    RetornaCOO(coo);
    for (const auto& cupom : comprovantes) {
        // A code no [TOTALIZADORES] form has goes as an empty name, which the printer refuses.
        QString forma;
        RetornaNomeTotalizador(cupom->GetCodFormaPagto(), forma);
        // A local copy, since Imprime may alter the list it receives.
        QStringList linhas = cupom->GetLinhas();
        if (!Vinculado().Imprime(forma, TextoValorDriver(cupom->GetValor()), coo, linhas,
                                 TViasVinculado{cupom->GetCopias(), 0, 0}))
            return false;
    }
    return true;
}

// The receipt goes out as a management report, not as a linked voucher, so it needs neither a form
// name nor a COO. The copies are prepared before the printer is checked, and a failed check leaves
// the printer untouched.
bool TBematech::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    if (!ValidaImpressora())
        return false;
    // Ends a voucher a failure left open; with none open the printer's refusal is expected.
    (void)Bemafi().FechaComprovanteNaoFiscalVinculado();
    return ImprimeRelatorioGerencial(relatorio);
}

// The printer's status tells no voucher or report open: both are closed, and the close of
// one that was not open is refused as expected, so the answer cannot say what stays open.
bool TBematech::FechaComprovantesPendentes()
{
    // Stays in force until the method returns, so the refusal expected from at least one of the
    // two closes shows no message to the operator.
    TMensagensDesligadas silencio(*this);
    (void)TrataRetorno(Bemafi().FechaComprovanteNaoFiscalVinculado());
    (void)TrataRetorno(Bemafi().FechaRelatorioGerencial());
    return true;
}
