// TEpson outside the fiscal coupon: linked vouchers, receipts, the management report and the
// TEF receipt, cash documents, the day's opening, the X and the Z.
#include "devices/epson/classEpson.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/epson/ValoresEpson.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

#include <QtCore/QCoreApplication>

void TEpson::FechaRecebimentoPendente()
{
    // The flag is cleared before the close is sent, so a refused close is not tried again by the
    // next document. With no receipt pending, nothing is sent, which lets every document call this
    // first.
    if (std::exchange(recebimentoAberto_, false))
        (void)TrataRetorno(F().NaoFiscal_Fechar_Comprovante(1));
}

// Stops at the first line that fails and leaves the document open; closing it is up to the caller.
// An empty list succeeds without sending anything.
bool TEpson::ImprimeLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas) {
        const QString texto = Funcoes()->AlinhaEsquerda(linha, NumeroColunas, true);
        if (!TrataRetorno(F().NaoFiscal_Imprimir_Linha(B(texto).constData())))
            return false;
    }
    return true;
}

// The opening shared by the linked vouchers; whoever calls it must also send the close.
bool TEpson::AbreCcd(const QString& forma, const QString& valor, const QString& parcelas)
{
    return ComandoNaoFiscal(
        [&] {
            return F().NaoFiscal_Abrir_CCD(B(forma).constData(), B(valor).constData(), kCasasValor,
                                           B(parcelas).constData());
        },
        true, QStringLiteral("Comprovante de crédito ou débito aberto"));
}

// Fits the printer's open, line and close commands into the generic voucher, which then drives the
// copies.
TVinculado TEpson::Vinculado(const QString& parcelas)
{
    TComandosVinculado c;
    // parcelas is captured by value because the function is kept in the returned object after this
    // call ends; a reference would dangle. The third argument handed in by the voucher is ignored
    // in its favour.
    c.abre = [this, parcelas](const QString& forma, const QString& valor, const QString&) {
        return AbreCcd(forma, valor, parcelas);
    };
    // Going through ImprimeLinhas gives each line the same column width and the same check of the
    // answer as the other documents.
    c.linha = [this](const QString& linha) { return ImprimeLinhas({linha}); };
    c.fecha = [this] { return TrataRetorno(F().NaoFiscal_Fechar_CCD(1)); };
    TVinculado vinculado(std::move(c), dorme_);
    vinculado.pausaLinhaMs = 0;
    return vinculado;
}

bool TEpson::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    // A receipt left open by EmiteRecebimento has to be closed before another document can open.
    FechaRecebimentoPendente();
    return ImprimeVinculadosCartoes(cartoes, FormaPagto(fpCartao).codigo,
                                    [this](const QString& forma, double valor, QStringList& linhas) {
                                        // A new voucher object is made for each call, with the
                                        // instalments fixed at one.
                                        return Vinculado(QStringLiteral("1"))
                                            .Imprime(forma, Centavos(valor), {}, linhas, ViasTef(ParamsEcf()->Tef));
                                    });
}

// A cheque of no value prints its lines without an opening of its own.
bool TEpson::ImprimeVinculadoCheques(TColCheques& cheques)
{
    FechaRecebimentoPendente();
    const QString forma = FormaPagto(fpCheque).codigo;
    for (const auto& cheque : cheques) {
        // Works on a copy of the cheque's lines; a cheque without lines is skipped and does not
        // count as a failure.
        QStringList linhas = cheque->GetLinhasConsulta();
        if (linhas.isEmpty())
            continue;
        // For cheques the number of the cheque travels in the field the cards use for the
        // instalments.
        TVinculado vinculado = Vinculado(cheque->GetNumCheque());
        const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
        const bool ok = cheque->GetValor() > 0
                            ? vinculado.Imprime(forma, Centavos(cheque->GetValor()), {}, linhas, vias)
                            : vinculado.ImprimeViasEFecha(linhas, vias);
        // Written back before the result is looked at, so what the printing left in the list is
        // kept on the cheque after a failure too.
        cheque->SetLinhasConsulta(linhas);
        if (!ok)
            return false;
    }
    return true;
}

bool TEpson::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    FechaRecebimentoPendente();
    // Without a closing the voucher is opened with a value of zero.
    const double valor = Encerramento() ? Encerramento()->GetVlrReceber() : 0.0;
    if (!AbreCcd(FormaPagto(fpReceber).codigo, Centavos(valor), QStringLiteral("1")))
        return false;
    // The close is sent whether or not the lines came out. Its answer counts only when they did;
    // after a failed line the method answers False regardless.
    if (ImprimeLinhas(linhasParcelas))
        return TrataRetorno(F().NaoFiscal_Fechar_Comprovante(1));
    (void)F().NaoFiscal_Fechar_Comprovante(1);
    return false;
}

// Has no result to give: if the voucher opens, all lines and the close are sent whatever the
// printer answers to each. Using ImprimeLinhas here would stop at the first failure.
void TEpson::ImprimeVinculadoCreditoTroco(const QStringList& linhas)
{
    FechaRecebimentoPendente();
    const double valor = Encerramento() ? Encerramento()->GetVlrCheque() : 0.0;
    if (!AbreCcd(FormaPagto(fpCheque).codigo, Centavos(valor), QStringLiteral("1")))
        return;
    for (const QString& linha : linhas)
        (void)F().NaoFiscal_Imprimir_Linha(B(Funcoes()->AlinhaEsquerda(linha, NumeroColunas, true)).constData());
    (void)F().NaoFiscal_Fechar_CCD(1);
}

// Opens only; ImprimeComprovante sends the matching close on both its success and its failure
// paths.
bool TEpson::AbreComprovante()
{
    return ComandoNaoFiscal([this] { return F().NaoFiscal_Abrir_Comprovante(0, 0, 0, 0, 1); }, false,
                            QStringLiteral("Comprovante não fiscal aberto"));
}

// The lines of an open non-fiscal voucher `vezes` times, then its close; a failed line
// closes it without a check and answers False.
bool TEpson::ImprimeComprovante(const QStringList& linhas, int vezes)
{
    // The copies follow one another inside a single voucher, which is closed once. With zero
    // copies the voucher is just closed.
    for (int via = 0; via < vezes; ++via)
        if (!ImprimeLinhas(linhas)) {
            (void)F().NaoFiscal_Fechar_Comprovante(1);
            return false;
        }
    return TrataRetorno(F().NaoFiscal_Fechar_Comprovante(1));
}

// Continues the receipt EmiteRecebimento left open, or opens a voucher of its own.
bool TEpson::ImprimeVinculadoRecebimento(const TDadosRecebimento&, const QStringList& linhas)
{
    QString quebradas;
    // The lines are joined and split again because the wrapping works on one text; a long line may
    // come back as several.
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    // Reads and clears the flag in one step, and opens a voucher only when no receipt was waiting.
    // From here on the close in ImprimeComprovante ends either kind.
    if (!std::exchange(recebimentoAberto_, false) && !AbreComprovante())
        return false;
    const int vias = ParamsEcf()->ParamEcf.NumeroViasRecibo;
    // With more than one copy, four blank lines end each of them and set it apart from the next:
    // ten lines in two copies make 28 lines.
    if (vias > 1)
        for (int i = 0; i < 4; ++i)
            texto.append(QStringLiteral(" "));
    // A setting of zero or less still prints one copy.
    return ImprimeComprovante(texto, qMax(1, vias));
}

bool TEpson::ImprimeComprovantesVinculados(TColecaoCupom& comprovantes)
{
    FechaRecebimentoPendente();
    // Each entry gets a voucher of its own. The first failure ends the loop, and the vouchers
    // printed before it stand.
    for (const auto& cupom : comprovantes) {
        if (!AbreComprovante() || !ImprimeComprovante(cupom->GetLinhas(), cupom->GetCopias()))
            return false;
    }
    return true;
}

// The receipt stays open for the receipt voucher that may follow; any other document closes it.
bool TEpson::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    // Closes an earlier receipt first, since the flag can only stand for one.
    FechaRecebimentoPendente();
    if (!AbreComprovante())
        return false;
    cacheCOO.clear();
    // Set before the payment is sent, so that the failure path below can close the voucher through
    // the same routine.
    recebimentoAberto_ = true;
    const TComponenteEpson::Desfecho desfecho =
        epson_.Decodifica(F().NaoFiscal_Pagamento(B(dados.codTotalizador).constData(), B(Centavos(valor)).constData(),
                                                  kCasasValor, B(dados.nomeFormaPagto).constData(), 0));
    if (desfecho == TComponenteEpson::Desfecho::Feito)
        return true;
    // The voucher opened on the paper: refused, it is closed holding nothing.
    FechaRecebimentoPendente();
    // True only for a definite refusal. When the reply was lost the payment may have been
    // registered, so the document cannot be declared without value.
    documentoSemValor = desfecho == TComponenteEpson::Desfecho::Recusado;
    return false;
}

// The printer's status tells an open coupon, not a voucher, report or non-fiscal voucher: each
// close is sent, and the close of one that was not open is refused as expected.
bool TEpson::FechaComprovantesPendentes()
{
    TMensagensDesligadas silencio(*this);
    // Cleared here without a close, as the one below covers it; left set, it would make the next
    // document send another.
    recebimentoAberto_ = false;
    (void)F().NaoFiscal_Fechar_Comprovante(1);
    (void)F().NaoFiscal_Fechar_Relatorio_Gerencial(1);
    return true;
}

// The order is the end of any open voucher, the X reading, then the receipt as a management
// report. The receipt flag is cleared before LeituraX, which would otherwise send a second close.
// The result of the reading is ignored, so only the report decides the answer.
bool TEpson::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    // Ends a voucher a failure left open; with none open the printer's refusal is expected.
    recebimentoAberto_ = false;
    (void)F().NaoFiscal_Fechar_Comprovante(1);
    (void)LeituraX();
    return ImprimeRelatorioGerencial(relatorio);
}

// Runs before ImprimeLinhas fits the line to the columns, so that a tab already counts as its six
// blanks: "A", a tab and "B" take eight columns.
QString TEpson::LimpaLinhaRelatorio(const QString& linha)
{
    QString limpa = linha;
    limpa.replace(u'\t', QString(6, u' '));
    limpa.remove(QChar(14));
    limpa.remove(QChar(20));
    return limpa;
}

bool TEpson::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    // Lets pending interface events run before the printing takes over the thread.
    QCoreApplication::processEvents();
    FechaRecebimentoPendente();
    if (!ComandoNaoFiscal([this] { return F().NaoFiscal_Abrir_Relatorio_Gerencial("1"); }, false,
                          QStringLiteral("Relatório gerencial aberto")))
        return false;
    // Taken only after the report has opened, so an opening that fails leaves the control's state
    // untouched.
    const bool estavaAberto = ControlePDV() && ControlePDV()->GetCupomAberto();
    const auto restaura = [&] {
        if (ControlePDV())
            ControlePDV()->SetCupomAberto(estavaAberto);
    };
    // While the report prints, the control says a coupon is open, and AbreCupom then returns at
    // once without sending an opening. Every exit from here on must call restaura, or that state
    // would remain after the report.
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(true);
    // The caller's lines are not ours to change: the cleaning works on a copy.
    const bool limpa = ParamsEcf()->ParamEcf.ImpAutRelGerencial;
    for (const QString& linha : linhas) {
        // A failed line still closes the report before leaving, so that the printer is not left
        // inside it.
        if (!ImprimeLinhas({limpa ? LimpaLinhaRelatorio(linha) : linha})) {
            (void)TrataRetorno(F().NaoFiscal_Fechar_Relatorio_Gerencial(1));
            restaura();
            return false;
        }
    }
    const bool fechado = TrataRetorno(F().NaoFiscal_Fechar_Relatorio_Gerencial(1));
    restaura();
    return fechado;
}

bool TEpson::ImprimeRelatorioGerencialDuasVias(const QStringList& linhas, double)
{
    // Two complete reports, each opened and closed; the second is printed only if the first
    // succeeded.
    return ImprimeRelatorioGerencial(linhas) && ImprimeRelatorioGerencial(linhas);
}

bool TEpson::Sangria(double valor)
{
    FechaRecebimentoPendente();
    return ComandoNaoFiscal([&] { return F().NaoFiscal_Sangria(B(Centavos(valor)).constData(), kCasasValor); }, false,
                            QStringLiteral("Sangria emitida"));
}

bool TEpson::Suprimento(double valor)
{
    FechaRecebimentoPendente();
    return ComandoNaoFiscal([&] { return F().NaoFiscal_Fundo_Troco(B(Centavos(valor)).constData(), kCasasValor); },
                            false, QStringLiteral("Suprimento emitido"));
}

bool TEpson::AberturaDia(double valor)
{
    FechaRecebimentoPendente();
    // The cash supply is sent only once the day is open. False may therefore mean that the day did
    // open and only the supply failed.
    return TrataRetorno(F().RelatorioFiscal_Abrir_Dia()) && Suprimento(valor);
}

bool TEpson::LeituraX()
{
    FechaRecebimentoPendente();
    return ComandoNaoFiscal([this] { return F().RelatorioFiscal_LeituraX(); }, false,
                            QStringLiteral("Leitura X emitida"));
}

bool TEpson::ReducaoZ()
{
    FechaRecebimentoPendente();
    // The library writes its reply here, so the space must exist although the text is not used
    // afterwards.
    TBufferResposta resposta(20);
    return TrataRetorno(F().RelatorioFiscal_RZ("", "", 50, resposta.Dados()));
}
