// TDigiarte outside the fiscal coupon: linked vouchers, the management report and the TEF
// receipt, the X and Z, the authentication, the fiscal-memory readings, the cash documents
// and the non-fiscal receipt.
#include "devices/digiarte/ClassDigiarte.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "devices/digiarte/FuncoesDigiarte.h"
#include "devices/digiarte/ValoresDigiarte.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/TotalizadorCaixa.h"
#include "devices/kit/ValoresDriver.h"

#include <QtCore/QCoreApplication>

namespace {

const QString kOpcaoIndisponivel = QStringLiteral("Opção não disponível para essa impressora");

} // namespace

bool TDigiarte::Encerra()
{
    return ComandoNaoFiscal([this] { return ecf_->EncerraCupomNaoFiscal(); }, false,
                            QStringLiteral("Documento não fiscal encerrado"));
}

bool TDigiarte::ImprimeLinhas(const QStringList& linhas)
{
    for (const QString& linha : linhas) {
        const QString texto = Funcoes()->AlinhaEsquerda(linha, NumeroColunas, true);
        if (!TrataRetorno(ecf_->ImprimeLinhaNaoFiscal('0', B(texto).constData())))
            return false;
    }
    return true;
}

TVinculado TDigiarte::Vinculado()
{
    TComandosVinculado c;
    c.abre = [this](const QString&, const QString&, const QString&) {
        return ComandoNaoFiscal([this] { return ecf_->AbreCupomVinculado(); }, true,
                                QStringLiteral("Comprovante vinculado aberto"));
    };
    c.linha = [this](const QString& linha) { return ImprimeLinhas({linha}); };
    c.fecha = [this] { return Encerra(); };
    TVinculado vinculado(std::move(c), dorme_);
    vinculado.pausaLinhaMs = 0;
    return vinculado;
}

bool TDigiarte::ImprimeCopias(TVinculado& vinculado, QStringList& linhas, const TViasVinculado& vias)
{
    for (int i = 0; i < vias.linhasBranco; ++i)
        linhas.append(QStringLiteral(" "));
    for (int via = 0; via < vias.vias; ++via) {
        if (via > 0 && vias.intervaloMs > 0)
            dorme_(vias.intervaloMs);
        if (!vinculado.ImprimeLinhas(linhas)) {
            EncerraAutenticacao();
            return false;
        }
    }
    return true;
}

bool TDigiarte::AbreVinculado()
{
    return ComandoNaoFiscal([this] { return ecf_->AbreCupomVinculado(); }, true,
                            QStringLiteral("Comprovante vinculado aberto"));
}

// One voucher holds every card: each card's copies, the pause only between its own copies.
bool TDigiarte::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    if (!AbreVinculado())
        return false;
    TVinculado vinculado = Vinculado();
    const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
    for (const auto& cartao : cartoes) {
        QStringList linhas = cartao->GetLinhasComprovante();
        const bool ok = ImprimeCopias(vinculado, linhas, vias);
        cartao->SetLinhasComprovante(linhas);
        if (!ok)
            return false;
    }
    return Encerra();
}

// Cheques without consultation lines are left out; with none left the voucher still opens
// and closes, as the printer expects one after a cheque payment.
bool TDigiarte::ImprimeVinculadoCheques(TColCheques& cheques)
{
    if (!AbreVinculado())
        return false;
    TVinculado vinculado = Vinculado();
    const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
    for (const auto& cheque : cheques) {
        QStringList linhas = cheque->GetLinhasConsulta();
        if (linhas.isEmpty())
            continue;
        const bool ok = ImprimeCopias(vinculado, linhas, vias);
        cheque->SetLinhasConsulta(linhas);
        if (!ok)
            return false;
    }
    return Encerra();
}

bool TDigiarte::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    if (!AbreVinculado())
        return false;
    const bool linhas = ImprimeLinhas(linhasParcelas);
    return EncerraDocumentoAberto() && linhas;
}

bool TDigiarte::ImprimeVinculadoRecebimento(const TDadosRecebimento&, const QStringList& linhas)
{
    QString quebradas;
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    if (!AbreVinculado())
        return false;
    TVinculado vinculado = Vinculado();
    if (!ImprimeCopias(vinculado, texto, ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo)))
        return false;
    return Encerra();
}

bool TDigiarte::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    QCoreApplication::processEvents();
    if (!ComandoNaoFiscal([this] { return ecf_->LeituraX('1'); }, true, QStringLiteral("Relatório gerencial aberto")))
        return false;
    if (!ImprimeLinhas(linhas)) {
        EncerraAutenticacao();
        return false;
    }
    return Encerra();
}

bool TDigiarte::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    EncerraAutenticacao();
    return ImprimeRelatorioGerencial(relatorio);
}

bool TDigiarte::LeituraX()
{
    return ComandoNaoFiscal([this] { return ecf_->LeituraX('0'); }, false, QStringLiteral("Leitura X emitida"));
}

bool TDigiarte::ReducaoZ()
{
    return ComandoNaoFiscal([this] { return ecf_->ReducaoZ(0); }, false, QStringLiteral("Redução Z emitida"));
}

// The amount is not printed: the printer's validation text is fixed.
bool TDigiarte::Autentica(double)
{
    return TrataRetorno(ecf_->ModoChequeValidacao('0', '3')) && TrataRetorno(ecf_->ImprimeValidacao("PAGO ", ""));
}

// Closes whatever may be open (the validation mode, a non-fiscal document); the printer's
// refusals of what is not open are expected and not shown.
void TDigiarte::EncerraAutenticacao()
{
    (void)EncerraDocumentoAberto();
}

bool TDigiarte::EncerraDocumentoAberto()
{
    (void)ecf_->CancelaChequeValidacao();
    (void)LeRetorno();
    (void)ecf_->EncerraCupomNaoFiscal();
    return Avalia(LeRetorno()).desfecho == Desfecho::Sucesso;
}

std::unique_ptr<QStringList> TDigiarte::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                    const QString& reducaoFinal, bool paraArquivo)
{
    if (paraArquivo) {
        ExibeMensagem(kOpcaoIndisponivel, mtInformacao, mrOk, mbOk);
        return std::make_unique<QStringList>();
    }
    // The printed reading's own failure is not reported, as the menu expects.
    (void)ecf_->LeMemFiscalReducao(B(reducaoInicial).constData(), B(reducaoFinal).constData(), '0');
    (void)LeRetorno();
    return std::make_unique<QStringList>();
}

std::unique_ptr<QStringList> TDigiarte::LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                                 const QDate& dataFinal)
{
    if (paraArquivo) {
        ExibeMensagem(kOpcaoIndisponivel, mtInformacao, mrOk, mbOk);
        return std::make_unique<QStringList>();
    }
    const QString formato = QStringLiteral("ddMMyy");
    (void)ecf_->LeMemFiscalData(B(dataInicial.toString(formato)).constData(),
                                B(dataFinal.toString(formato)).constData(), '0');
    (void)LeRetorno();
    return std::make_unique<QStringList>();
}

bool TDigiarte::DocumentoCaixa(const QString& totalizador, double valor)
{
    if (!TrataRetorno(ecf_->AbreCupomNaoVinculado()))
        return false;
    if (!TrataRetorno(ecf_->OperRegNaoVinculado(B(totalizador.left(2)).constData(), B(Valor15(valor)).constData(), '@',
                                                '&', kZero15, ""))) {
        EncerraAutenticacao();
        return false;
    }
    return EncerraOuCancela();
}

// The non-fiscal receipt prints as it ends: one whose end the printer refused holds nothing
// on paper yet, and is cancelled rather than left open, which would refuse every coupon,
// document and Z.
bool TDigiarte::EncerraOuCancela()
{
    if (Encerra())
        return true;
    TMensagensDesligadas silencio(*this);
    (void)ecf_->CancelaCupomNaoFiscal();
    (void)LeRetorno();
    return false;
}

// Position 7 of the status tells a non-fiscal document open: a receipt not yet printed is
// cancelled, a voucher, report or validation ended.
bool TDigiarte::FechaComprovantesPendentes()
{
    TMensagensDesligadas silencio(*this);
    if (!Posicao(7))
        return true;
    (void)ecf_->CancelaCupomNaoFiscal();
    (void)LeRetorno();
    (void)EncerraDocumentoAberto();
    return !Posicao(7);
}

// The printer takes the document's payment in cash whatever its totaliser; its own withdrawal
// and supply do not count it.
bool TDigiarte::CaixaPagoEmDinheiro(const QString& chave)
{
    const TParamTotalizadores& t = ParamsEcf()->Totalizadores;
    return TotalizadorCaixaNumerado(chave == u"SANGRIA" ? t.SANGRIA : t.SUPRIMENTO);
}

bool TDigiarte::Sangria(double valor)
{
    return DocumentoCaixa(ParamsEcf()->Totalizadores.SANGRIA, valor);
}

bool TDigiarte::Suprimento(double valor)
{
    return DocumentoCaixa(ParamsEcf()->Totalizadores.SUPRIMENTO, valor);
}

bool TDigiarte::AberturaDia(double valor)
{
    return Suprimento(valor);
}

bool TDigiarte::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    cacheCOO.clear();
    if (!TrataRetorno(ecf_->AbreCupomNaoVinculado())) {
        ExibeMensagem(QStringLiteral("Nao Conseguiu Abrir Comprovante Não Fiscal Não Vinculado!"), mtAlerta, mrOk,
                      mbOk);
        return false;
    }
    if (!TrataRetorno(ecf_->OperRegNaoVinculado(B(dados.codTotalizador).constData(), B(Valor15(valor)).constData(), '@',
                                                '&', kZero15, ""))) {
        EncerraAutenticacao();
        return false;
    }
    // The receipt prints when its document ends: that answer is the receipt's.
    return EncerraOuCancela();
}
