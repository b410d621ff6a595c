// The Elgin documents besides the coupon: linked vouchers, non-fiscal receipts, cash
// documents, reports, the X and Z readings, the clock and the authentication.
#include "devices/elgin/classElgin.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "devices/elgin/FuncoesElgin.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/kit/VinculadoDriver.h"

#include <utility>

namespace {

// Voucher and report lines fill the printer's columns.
QString Linha(const QString& linha, int colunas)
{
    return linha.left(colunas).leftJustified(colunas);
}

} // namespace

bool TElgin::ImprimeLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas)
        if (!Comando("ImprimeTexto", {{"TextoLivre", Linha(linha, NumeroColunas), 7}}))
            return false;
    return true;
}

namespace {

// The kit's voucher over the interpreter: no pause between lines, the close decoded.
TVinculado VinculadoElgin(TElgin& driver)
{
    TComandosVinculado comandos;
    comandos.abre = [&driver](const QString& forma, const QString& valor, const QString&) {
        return driver.Comando("AbreCreditoDebito", {{"NomeMeioPagamento", forma, 7}, {"Valor", valor, 6}});
    };
    comandos.linha = [&driver](const QString& linha) {
        return driver.Comando("ImprimeTexto", {{"TextoLivre", Linha(linha, driver.NumeroColunas), 7}});
    };
    comandos.fecha = [&driver] { return driver.Comando("EncerraDocumento"); };
    TVinculado vinculado(std::move(comandos), DormidorReal());
    vinculado.pausaLinhaMs = 0;
    return vinculado;
}

} // namespace

bool TElgin::VinculadoCredito(const QString& forma, double valor, const QStringList& linhas)
{
    QStringList texto = linhas;
    if (!VinculadoElgin(*this).Imprime(forma, TextoValorMilharDriver(valor), QString(), texto, TViasVinculado{1, 0, 0}))
        return false;
    // The printer prints the second copy itself.
    AvancaPapel();
    if (!Comando("ReimprimeViaCreditoDebito"))
        return false;
    AvancaPapel();
    return true;
}

bool TElgin::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    return ImprimeVinculadosCartoes(cartoes, FormaPagto(fpCartao).nome,
                                    [this](const QString& forma, double valor, QStringList& linhas) {
                                        return VinculadoCredito(forma, valor, linhas);
                                    });
}

bool TElgin::ImprimeVinculadoCheques(TColCheques& cheques)
{
    return ImprimeVinculadosCheques(cheques, FormaPagto(fpCheque).nome,
                                    [this](const QString& forma, double valor, QStringList& linhas) {
                                        return VinculadoCredito(forma, valor, linhas);
                                    });
}

bool TElgin::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    if (!Encerramento())
        return true;
    if (!Comando("AbreCreditoDebito", {{"NomeMeioPagamento", FormaPagto(fpReceber).nome, 7},
                                       {"Valor", TextoValorMilharDriver(Encerramento()->GetVlrReceber()), 6}}))
        return false;
    if (!ImprimeLinhas(linhasParcelas) || !EncerraDocumento())
        return false;
    AvancaPapel();
    return true;
}

bool TElgin::ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas)
{
    QString quebradas;
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    const double total = Encerramento() ? Encerramento()->TotalPagamentos() : 0.0;
    if (!Comando("AbreCreditoDebito",
                 {{"NomeMeioPagamento", dados.nomeFormaPagto, 7}, {"Valor", TextoValorDriver(total), 6}}))
        return false;
    return VinculadoElgin(*this).ImprimeViasEFecha(texto, ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo));
}

bool TElgin::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    for (const auto& cupom : comprovantes) {
        QString forma;
        RetornaNomeTotalizador(cupom->GetCodFormaPagto(), forma);
        QStringList linhas = cupom->GetLinhas();
        if (!VinculadoElgin(*this).Imprime(forma, TextoValorMilharDriver(cupom->GetValor()), QString(), linhas,
                                           TViasVinculado{cupom->GetCopias(), 0, 0}))
            return false;
        AvancaPapel();
    }
    return true;
}

// Non-fiscal documents.

bool TElgin::DocumentoNaoFiscal(const QString& totalizador, const QString& forma, double valor)
{
    std::optional<int> antes;
    {
        TMensagensDesligadas silencio(*this);
        antes = LeCoo();
    }
    const bool dinheiro = forma == FormaPagto(fpDinheiro).nome;
    if (!Comando("AbreCupomNaoFiscal"))
        return false;
    naoFiscalAberto_ = true;
    // The payment is decoded too: a refused one leaves the document unpaid, and saying so
    // beats a receipt the till records but the printer never printed. The document prints
    // only as it ends: one refused before is cancelled, holding nothing, rather than left
    // open, which would refuse every coupon, document and Z.
    if (!Comando("EmiteItemNaoFiscal",
                 {{"CodNaoFiscal", totalizador.left(2), 4}, {"Valor", TextoValorMilharDriver(valor), 6}})
        || !Comando("PagaCupom", {dinheiro ? ParamElgin{"CodMeioPagamento", QStringLiteral("-2"), 4}
                                           : ParamElgin{"NomeMeioPagamento", forma, 7},
                                  {"Valor", TextoValorDriver(valor), 6}})) {
        CancelaNaoFiscal();
        return false;
    }
    const bool emitido = ConcluiComando(
        Executa("EncerraDocumento"), [&] { return antes && LeCoo().value_or(-1) > *antes; },
        QStringLiteral("Documento não fiscal ") + totalizador.left(2) + QStringLiteral(" emitido"));
    if (!emitido) {
        CancelaNaoFiscal();
        return false;
    }
    naoFiscalAberto_ = false;
    AvancaPapel();
    // The vouchers that follow name this document.
    cacheCOO.clear();
    QString coo;
    RetornaCOO(coo);
    return true;
}

void TElgin::CancelaNaoFiscal()
{
    if (!std::exchange(naoFiscalAberto_, false))
        return;
    TMensagensDesligadas silencio(*this);
    (void)Executa("CancelaCupom");
}

// The printer tells only that some document is open: the non-fiscal one this driver left is
// cancelled, and free text, which the printer takes inside a voucher or a report and never
// inside a coupon, tells one of those, which the end then closes. A coupon is the start's
// other check's, never touched here.
bool TElgin::FechaComprovantesPendentes()
{
    TMensagensDesligadas silencio(*this);
    CancelaNaoFiscal();
    if (Indicador("DocumentoAberto") != true)
        return true;
    if (!Comando("ImprimeTexto", {{"TextoLivre", Linha(QString(), NumeroColunas), 7}}))
        return true;
    (void)EncerraDocumento();
    return Indicador("DocumentoAberto") != true;
}

bool TElgin::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    return DocumentoNaoFiscal(dados.codTotalizador, dados.nomeFormaPagto, valor);
}

bool TElgin::Sangria(double valor)
{
    return DocumentoNaoFiscal(ParamsEcf()->Totalizadores.SANGRIA, FormaPagto(fpDinheiro).nome, valor);
}

bool TElgin::Suprimento(double valor)
{
    return DocumentoNaoFiscal(ParamsEcf()->Totalizadores.SUPRIMENTO, FormaPagto(fpDinheiro).nome, valor);
}

bool TElgin::AberturaDia(double valor)
{
    return Suprimento(valor);
}

bool TElgin::ValidaValorSangria(double valor)
{
    double caixa = 0;
    if (!TentaLeNumeroBr(LeRegistrador("TotalDiaVendaLiquida", "ValorMonetario").trimmed(), caixa)) {
        ExibeMensagem(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro, mrOk, mbOk);
        return false;
    }
    return ArredondaDecimais(2, caixa) >= ArredondaDecimais(2, valor);
}

// Reports.

bool TElgin::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    if (ExisteCupomAberto() && !EncerraDocumento())
        return false;
    AvancaPapel();
    return ImprimeRelatorioGerencial(relatorio);
}

bool TElgin::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    // A failed line leaves the report open: the printer still holds what it printed.
    if (!Comando("AbreGerencial", {{"CodGerencial", QStringLiteral("01"), 4}}) || !ImprimeLinhas(linhas)
        || !EncerraDocumento())
        return false;
    AvancaPapel();
    return true;
}

bool TElgin::LeituraX()
{
    const bool ok = Comando("EmiteLeituraX");
    AvancaPapel();
    return ok;
}

bool TElgin::ReducaoZ()
{
    // Decoded: a refused reduction said to have run would let the day go on unreduced.
    return Comando("EmiteReducaoZ");
}

bool TElgin::AlternaHorarioVerao()
{
    return Comando("AcertaHorarioVerao");
}

bool TElgin::Autentica(double)
{
    const std::optional<int> codigo = dllg2_->ImprimeAutenticacao();
    return codigo && TrataErro(*codigo);
}
