// TDaruma's linked vouchers after a coupon (cards, cheques, receivable, credit, the sale's
// voucher collection), the receipt voucher, the TEF receipt and the management report.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

#include <QtCore/QCoreApplication>

QString TDaruma::CooDoCupom()
{
    if (!cacheCOO.isEmpty())
        return cacheCOO;
    // Nothing read since the coupon closed: the printer already names the next document.
    const QString proximo = LeCooSemCache();
    bool ok = false;
    const int n = proximo.toInt(&ok);
    if (!ok || CupomAbertoNaImpressora() != false)
        return proximo;
    // Kept as the coupon's: each voucher printed moves the printer's counter on.
    cacheCOO = QStringLiteral("%1").arg(n - 1, proximo.size(), 10, QLatin1Char('0'));
    return cacheCOO;
}

TVinculado TDaruma::Vinculado(bool aberturaComStatus)
{
    TComandosVinculado c;
    c.abre = [this, aberturaComStatus](const QString& forma, const QString& valor, const QString& coo) {
        return ComandoNaoFiscal(
            [&] {
                return daruma_->AbreComprovanteNaoFiscalVinculado(B(forma).constData(), B(valor).constData(),
                                                                  B(coo).constData());
            },
            QStringLiteral("Comprovante vinculado ao cupom ") + coo + QStringLiteral(" aberto"), aberturaComStatus);
    };
    c.linha = [this](const QString& linha) {
        const QString ajustada = linha.left(NumeroColunas).leftJustified(NumeroColunas, u' ');
        return TrataRetorno(daruma_->UsaComprovanteNaoFiscalVinculado(B(ajustada).constData()));
    };
    c.fecha = [this] { return TrataRetorno(daruma_->FechaComprovanteNaoFiscalVinculado()); };
    c.verificaStatus = [this] { return VerificaStatus(); };
    TVinculado vinculado(std::move(c), dorme_);
    vinculado.pausaLinhaMs = 0;
    return vinculado;
}

bool TDaruma::ImprimeVinculadoTef(const QString& formaPagto, double valor, QStringList& linhas)
{
    return Vinculado(true).Imprime(formaPagto, TextoValorDriver(valor), CooDoCupom(), linhas,
                                   ViasTef(ParamsEcf()->Tef));
}

bool TDaruma::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    return ImprimeVinculadosCartoes(
        cartoes, FormaPagto(fpCartao).nome,
        [this](const QString& f, double v, QStringList& l) { return ImprimeVinculadoTef(f, v, l); });
}

bool TDaruma::ImprimeVinculadoCheques(TColCheques& cheques)
{
    return ImprimeVinculadosCheques(
        cheques, FormaPagto(fpCheque).nome,
        [this](const QString& f, double v, QStringList& l) { return ImprimeVinculadoTef(f, v, l); });
}

bool TDaruma::ImprimeVinculadoSimples(const QString& formaPagto, double valor, const QStringList& linhas)
{
    QStringList copia = linhas;
    return Vinculado(false).Imprime(formaPagto, TextoValorDriver(valor), CooDoCupom(), copia, TViasVinculado{});
}

bool TDaruma::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    return ImprimeVinculadoSimples(FormaPagto(fpReceber).nome, Encerramento() ? Encerramento()->GetVlrReceber() : 0,
                                   linhasParcelas);
}

void TDaruma::ImprimeVinculadoCreditoTroco(const QStringList& linhas)
{
    (void)ImprimeVinculadoSimples(FormaPagto(fpCheque).nome, Encerramento() ? Encerramento()->GetVlrCheque() : 0,
                                  linhas);
}

bool TDaruma::ImprimeVinculadoRecebimento(const TDadosRecebimento& dados, const QStringList& linhas)
{
    QString quebradas;
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    // The receipt just issued is the document it goes with: no amount and no COO.
    if (!ComandoNaoFiscal(
            [&] {
                return daruma_->AbreComprovanteNaoFiscalVinculado(B(dados.nomeFormaPagto).constData(), nullptr,
                                                                  nullptr);
            },
            QStringLiteral("Comprovante vinculado ao recebimento aberto"), true))
        return false;
    return Vinculado(true).ImprimeViasEFecha(texto, ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo));
}

bool TDaruma::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    const QString coo = CooDoCupom();
    for (const auto& cupom : comprovantes) {
        QString forma;
        RetornaNomeTotalizador(cupom->GetCodFormaPagto(), forma);
        QStringList linhas = cupom->GetLinhas();
        if (!Vinculado(false).Imprime(forma, TextoValorDriver(cupom->GetValor()), coo, linhas,
                                      TViasVinculado{cupom->GetCopias(), 0, 0}))
            return false;
    }
    return true;
}

bool TDaruma::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    // Ends a voucher a failure left open; with none open the printer's refusal is expected.
    (void)daruma_->FechaComprovanteNaoFiscalVinculado();
    return ImprimeRelatorioGerencial(relatorio);
}

// The printer's status tells no voucher or report open: both are closed, and the close of
// one that was not open is refused as expected.
bool TDaruma::FechaComprovantesPendentes()
{
    (void)daruma_->FechaComprovanteNaoFiscalVinculado();
    (void)daruma_->FechaRelatorioGerencial();
    return true;
}

bool TDaruma::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    QCoreApplication::processEvents();
    bool linhasOk = true;
    for (const QString& linha : linhas) {
        // A line is cut, never wrapped, so the report keeps its columns.
        const QString ajustada = linha.left(NumeroColunas).leftJustified(NumeroColunas, u' ');
        if (!TrataRetorno(daruma_->RelatorioGerencial(B(ajustada).constData()))) {
            linhasOk = false;
            break;
        }
    }
    // Closed in every case, so the printer is not left inside a report; a report that lost
    // a line is not the report asked for, whatever the close answers.
    const bool fechou = TrataRetorno(daruma_->FechaRelatorioGerencial());
    return linhasOk && fechou;
}

bool TDaruma::ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double)
{
    return ImprimeRelatorioGerencial(linhas) && ImprimeRelatorioGerencial(linhas);
}
