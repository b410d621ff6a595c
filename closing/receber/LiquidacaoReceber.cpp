#include "closing/receber/LiquidacaoReceber.h"

#include "closing/encerramento/VinculadosInternos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/StatusDoPasso.h"
#include "core/config/VlrExtenso.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CartaoDoDocumento.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/GravacaoLiquidacao.h"
#include "core/controle/LiquidacaoAnotada.h"
#include "core/controle/RepeticaoImpressao.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kStatusImprimindoRecibo = 32;
constexpr int kStatusVinculado = 30;
constexpr int kStatusComprovanteTef = 24;
constexpr int kStatusGravando = 28;
constexpr int kPausaVinculadoMs = 2000;
constexpr int kTransacaoPendente = -1;

const QString kErroRecibos = QStringLiteral("Erro ao Emitir os Recibos. A quitação será cancelada! ");

// The printer issued no receipt: nothing was taken.
class ErroRecibo : public std::runtime_error {
public:
    ErroRecibo() : std::runtime_error(kErroRecibos.toStdString()) {}
};

// A card receipt stayed unprinted: its TEF is not confirmed, so the card paid nothing.
class ErroComprovanteCartao : public std::runtime_error {
public:
    ErroComprovanteCartao() : std::runtime_error(kErroRecibos.toStdString()) {}
};

double EmReais(qint64 centavos)
{
    return centavos / 100.0;
}

const TCartao* UltimoCartao(const TEncerramento& enc)
{
    const TColCartoes& cartoes = *enc.GetCartoes();
    return cartoes.Vazia() ? nullptr : cartoes.GetItem(cartoes.Count() - 1);
}

TDadosAnotados Anotacao(const QString& documento, const TEncerramento& enc)
{
    TDadosAnotados dados;
    dados.descricao = documento + QStringLiteral(" da liquidação do cliente ") + TLiquidacaoReceber::Cliente(enc);
    return dados;
}

// The pending TEF undone, its box naming the settlement it would have paid, and its card row
// (written on the till's own database when the card was approved, outside the settlement's
// transaction) marked cancelled.
bool DesfazTef(const TEncerramento& enc)
{
    TTef* tef = Tef();
    if (!tef || !tef->TransacaoPendente())
        return false;
    const TCartao* cartao = UltimoCartao(enc);
    DesfazCartaoDoDocumento(
        *tef, kTransacaoPendente,
        DocumentoDaLiquidacao(AnotaLiquidacao(enc, ControlePDV()->GetOperador()), tef->Cupom.trimmed()),
        cartao ? cartao->GetIdentificacao() : QString());
    return true;
}

// The TEF of the last card confirmed: its receipts are on the paper, and from the receipt on
// the settlement is recorded, by its commit or from its note.
void ConfirmaTef(const TEncerramento& enc)
{
    if (const TCartao* cartao = UltimoCartao(enc))
        AcertaTransacaoTef(true, cartao->GetBandeira(), cartao->GetIdentificacao(), {});
}

} // namespace

TLiquidacaoReceber::TLiquidacaoReceber(Acoes acoes) : acoes_(std::move(acoes))
{
    if (!acoes_.espera)
        acoes_.espera = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
    if (!acoes_.guarda)
        acoes_.guarda = [] { return std::make_unique<TGuardaOperacao>(); };
}

TLiquidacaoReceber::Resultado TLiquidacaoReceber::GravaLiquidacao(const ClosingModel& modelo)
{
    TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    anotados_.clear();
    recibo_.reset();
    vinculadoRecusado_ = false;
    // What an earlier failure left noted goes first, on the till's own database.
    RegistraDocumentosAnotados();
    CopiaValoresEncerramento(enc, modelo);
    Resultado resultado = Resultado::Gravada;
    QString aviso;  // why the settlement was undone
    QString recusa; // why the database did not take the settlement whose receipt printed
    const auto semComprovanteDoCartao = [&] {
        resultado = Resultado::Falhou;
        DesfazCartaoDaLiquidacao(anotados_[*recibo_]);
        DesfazTef(enc);
        aviso = kErroRecibos
                + QStringLiteral("\rO comprovante do cartão não foi impresso e a transação do cartão foi desfeita: "
                                 "nenhum documento foi quitado, embora o recibo tenha sido impresso.");
    };
    cartoesConfirmados_ = false;
    try {
        const TBancoDaLiquidacao bancoDaLiquidacao;
        Grava(enc, modelo);
    } catch (const ErroRecibo&) {
        resultado = Resultado::Falhou;
        DesfazTef(enc);
        aviso = kErroRecibos + QStringLiteral("\rA impressora não emitiu o recibo: nenhum documento foi quitado.");
    } catch (const ErroComprovanteCartao&) {
        semComprovanteDoCartao();
    } catch (const plataforma::ErroIni& e) {
        resultado = Resultado::Falhou;
        DesfazTef(enc);
        aviso = QStringLiteral("A liquidação não será feita: ela não pôde ser anotada antes da impressão do "
                               "recibo.\r")
                + TextoExcecao(e);
    } catch (const std::exception& e) {
        if (recibo_ && (cartoesConfirmados_ || enc.GetCartoes()->Vazia())) {
            // The commit refused after the receipt printed: the settlement stays with its note.
            resultado = Resultado::Anotada;
            recusa = TextoExcecao(e);
        } else if (recibo_) {
            // Cut before the card's receipt printed: its card paid nothing.
            semComprovanteDoCartao();
        } else {
            resultado = Resultado::Falhou;
            DesfazTef(enc);
            aviso = QStringLiteral("Erro ao gravar a liquidação do documento no banco!\rMotivo: ") + TextoExcecao(e);
        }
    }
    if (!aviso.isEmpty())
        Informa(aviso);
    // On the till's own database, and also when the settlement was undone: what the printer
    // issued stays on its paper and in its day totals.
    QStringList liquidacoes;
    const QString falha = GravaImpressos(liquidacoes);
    if (resultado == Resultado::Anotada && !LiquidacaoPendente())
        resultado = Resultado::Gravada; // the database took it from the note after all
    if (resultado == Resultado::Anotada)
        Alerta(QStringLiteral("O recibo da liquidação do cliente %1 foi impresso, mas a liquidação não pôde ser "
                              "gravada no banco de dados.\rMotivo: ")
                   .arg(Cliente(enc))
               + ConexaoPerdidaSemConselho(recusa)
               + QStringLiteral("\rEla ficou anotada e será gravada assim que o banco de dados aceitar gravações, ou "
                                "no próximo início do sistema: não faça a liquidação de novo."));
    else if (!falha.isEmpty())
        AvisaDocumentoNaoRegistrado(falha
                                    + QStringLiteral("\rEle ficou anotado e será registrado assim que o banco de "
                                                     "dados aceitar gravações."));
    if (!liquidacoes.isEmpty())
        Informa(liquidacoes.join(u'\r'));
    if (resultado == Resultado::Gravada && vinculadoRecusado_)
        Informa(QStringLiteral("O recibo foi impresso e a liquidação foi gravada, mas o comprovante vinculado ao "
                               "recibo não foi impresso."));
    return resultado;
}

// Steps 3 to 10: everything inside the transaction, the TEF confirmed once the card receipts
// printed, the drawer only once it is committed.
void TLiquidacaoReceber::Grava(TEncerramento& enc, const ClosingModel& modelo)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    TZuvImp& impressora = *ImpressoraFiscal();
    const ClosingModel::Totais totais = modelo.Calcula();
    TGuardaTransacao transacao(banco);
    RateiaDescAcre(*enc.GetColDocuRec(), EmReais(modelo.valores.descAcreFinal));
    BaixaDocumentosLiquidacao(enc, CooProximoDocumento(impressora),
                              [this] { MensagensPendentes(kStatusImprimindoRecibo); });
    MensagensPendentes(kStatusImprimindoRecibo);
    const TDadosRecebimento dados = impressora.recebimento;
    // What the customer pays: the documents with their interest and the final surcharge. The
    // receipt is paid with its own value, so a receipt without the surcharge would leave the
    // printer's day short of the cash book by the surcharge.
    const double valorRecibo = EmReais(modelo.valores.totalPagar + modelo.valores.descAcreFinal);
    // The receipt is paid like a coupon: its row keeps the form and the amount for R07. Its note
    // carries the settlement, which it records should anything after the receipt keep this
    // transaction from its commit.
    TDadosAnotados recebimento = Anotacao(QStringLiteral("Recibo"), enc);
    recebimento.meioPagamento = dados.nomeFormaPagto;
    recebimento.valorPagamento = valorRecibo;
    recebimento.liquidacao = AnotaLiquidacao(enc, ControlePDV()->GetOperador());
    if (!Imprime(QStringLiteral("CN"), TContadorDocumento::GNF, recebimento, [&] {
             return impressora.EmiteRecebimento(dados, valorRecibo);
         }).emitido)
        throw ErroRecibo();
    recibo_ = anotados_.size() - 1;
    // A shop that asks for no copies of the receipt gets none: the voucher opened and closed
    // with no copy in it would be a blank slip.
    const QStringList recibo = MontaRecibo(enc, EmReais(totais.totalPago - totais.troco));
    if (ParamsEcf()->ParamEcf.NumeroViasRecibo >= 1)
        ImprimeVinculado(enc, [&] { return impressora.ImprimeVinculadoRecebimento(dados, recibo); });
    if (!ImprimeComprovantes(enc))
        throw ErroComprovanteCartao();
    // Confirmed before the commit: from the receipt on the settlement is recorded, by the commit
    // or from its note, so a stop after this never leaves a recorded settlement whose card the
    // next start would undo.
    ConfirmaTef(enc);
    cartoesConfirmados_ = true;
    {
        // A stalled server holds the screen here for up to the response bound.
        const TStatusDoPasso gravando(kStatusGravando);
        transacao.Confirma();
    }
    RetiraLiquidacao(anotados_[*recibo_]);
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA == QLatin1String("S") && !impressora.VerificaGaveta())
        impressora.AbreGaveta();
}

// A note the settings file cannot take raises before the receipt: the settlement is undone
// before anything prints. After the receipt the settlement goes on without that paper.
TLiquidacaoReceber::Impressao TLiquidacaoReceber::Imprime(const QString& denominacao, TContadorDocumento contador,
                                                          const TDadosAnotados& dados,
                                                          const std::function<bool()>& imprime)
{
    std::optional<TImpressaoAnotada> impressao;
    try {
        impressao.emplace(denominacao, contador, dados);
    } catch (const plataforma::ErroIni& e) {
        if (!recibo_)
            throw;
        EscreveLog(QStringLiteral("%1 não impresso: não pôde ser anotado. %2").arg(dados.descricao, TextoExcecao(e)));
        return {};
    }
    Impressao resultado;
    resultado.impresso = imprime();
    const bool comDocumentos = !impressao->Emitidos(resultado.impresso).isEmpty();
    if (!impressao->RelatoRecusa().isEmpty())
        MostraMensagem(impressao->RelatoRecusa(), mtAlerta);
    if (comDocumentos)
        anotados_ << impressao->Nota();
    // A receipt the printer refused but issued empty is recorded as that document, and took
    // no money: the settlement is undone as for a receipt never issued.
    resultado.emitido = comDocumentos && !impressao->SemValor();
    return resultado;
}

void TLiquidacaoReceber::ImprimeVinculado(const TEncerramento& enc, const std::function<bool()>& imprime)
{
    if (!Imprime(QStringLiteral("CN"), TContadorDocumento::CDC, AnotacaoDoRecibo(QStringLiteral("Comprovante"), enc),
                 imprime)
             .impresso)
        vinculadoRecusado_ = true;
}

// A database that refuses leaves the rest noted, for the next time it takes writes.
QString TLiquidacaoReceber::GravaImpressos(QStringList& liquidacoes)
{
    for (TNotaDocumento& nota : anotados_) {
        try {
            QString liquidacao;
            GravaDocumentoAnotado(nota, &liquidacao);
            nota.dados.liquidacao.clear(); // recorded with the note, which went
            if (!liquidacao.isEmpty())
                liquidacoes << liquidacao;
        } catch (const std::exception& e) {
            return TextoExcecao(e);
        }
    }
    return {};
}

TDadosAnotados TLiquidacaoReceber::AnotacaoDoRecibo(const QString& documento, const TEncerramento& enc) const
{
    TDadosAnotados dados = Anotacao(documento, enc);
    if (recibo_)
        dados.recibo = anotados_.at(*recibo_).chave;
    return dados;
}

bool TLiquidacaoReceber::LiquidacaoPendente() const
{
    return recibo_ && !anotados_.at(*recibo_).dados.liquidacao.isEmpty();
}

void TLiquidacaoReceber::MensagensPendentes(int status)
{
    MensagemStatus(status);
    const std::unique_ptr<TGuardaOperacao> guarda = acoes_.guarda();
    QCoreApplication::processEvents();
}

bool TLiquidacaoReceber::ImprimeComprovantes(const TEncerramento& enc)
{
    return ImprimeComprovantesTef(enc);
}

// The confirmation of the TEF is left to the caller, once the settlement is recorded or noted.
// False only when a card receipt stayed unprinted.
bool TLiquidacaoReceber::ImprimeComprovantesTef(const TEncerramento& enc)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const TColCartoes& cartoes = *enc.GetCartoes();
    if (cartoes.Vazia()) {
        const TReceber* receber = enc.GetReceber();
        if (receber && receber->GetParcelas() && !receber->GetParcelas()->Vazia()) {
            MensagensPendentes(kStatusVinculado);
            const QStringList linhas = MontaVinculadoReceber(false);
            acoes_.espera(kPausaVinculadoMs);
            ImprimeVinculado(enc, [&] { return impressora.ImprimeVinculadoReceber(linhas); });
        }
        return true;
    }
    MensagensPendentes(kStatusComprovanteTef);
    bool impresso = true;
    for (const auto& cartao : cartoes) {
        const QStringList& linhas = cartao->GetLinhasComprovante();
        // Every family prints the card receipt as a management report of its own.
        const auto imprime = [&] {
            return Imprime(QStringLiteral("RG"), TContadorDocumento::GRG,
                           AnotacaoDoRecibo(QStringLiteral("Comprovante TEF"), enc),
                           [&] { return impressora.ImprimeComprovanteTef(linhas); })
                .impresso;
        };
        if (imprime())
            continue;
        const bool repetido =
            RepeteImpressao(impressora, QStringLiteral("Impressora Não Responde. Tentar Novamente?"), imprime);
        impresso = impresso && repetido;
        if (!repetido)
            break;
    }
    return impresso;
}

void TLiquidacaoReceber::CopiaValoresEncerramento(TEncerramento& enc, const ClosingModel& modelo)
{
    const ClosingModel::Valores& v = modelo.valores;
    enc.SetVlrDinheiro(EmReais(v.dinheiro));
    enc.SetVlrCheque(EmReais(v.cheque));
    enc.SetVlrConvenio(EmReais(v.convenio));
    enc.SetVlrCartao(EmReais(v.cartao));
    enc.SetVlrChPreDatado(EmReais(v.preDatado));
    enc.SetVlrTroco(EmReais(modelo.Calcula().troco));
    enc.SetAjuste(EmReais(v.descAcreFinal));
}

void TLiquidacaoReceber::RateiaDescAcre(TColDocuRec& documentos, double descAcre)
{
    if (documentos.Vazia() || descAcre == 0)
        return;
    double total = 0;
    for (const auto& documento : documentos)
        total += documento->GetValorDocto();
    if (total <= 0)
        return;
    const double valor = std::abs(descAcre);
    qint64 distribuido = 0;
    const qint64 centavos = EmCentavos(valor);
    for (int i = 0; i < documentos.Count(); ++i) {
        TDocuRec& documento = *documentos.GetItem(i);
        const bool ultimo = i == documentos.Count() - 1;
        const qint64 parte = ultimo ? centavos - distribuido : EmCentavos(valor * documento.GetValorDocto() / total);
        distribuido += parte;
        if (descAcre > 0)
            documento.SetJurosMulta(EmReais(parte));
        else
            documento.SetValorDesc(EmReais(parte));
    }
}

QStringList TLiquidacaoReceber::MontaRecibo(const TEncerramento& enc, double valorRecebido)
{
    const TFuncoesVorpane& f = *Funcoes();
    const QString nome = enc.GetCliente() ? enc.GetCliente()->GetNome() : QString();
    const QString documentos = f.SubstituiTexto(enc.GetColDocuRec()->Codigos(), QStringLiteral("/"), QString());
    const TOperador* operador = ControlePDV()->GetOperador();
    const QString vendedor = operador ? operador->GetCodigo() + QLatin1Char('-') + operador->GetNome() : QString();
    return {QStringLiteral("COMPROVANTE DE RECEBIMENTO"),
            QStringLiteral("--------------------------"),
            QString(),
            QStringLiteral(" Declaramos ter recebido de ") + nome + QStringLiteral(" a importancia de R$ ")
                + f.FormataDecimais(2, valorRecebido) + QStringLiteral(" ( ") + ValorPorExtenso(valorRecebido)
                + QStringLiteral(" )") + QStringLiteral(" Referente ao(s) documento(s): ") + documentos
                + QLatin1Char('.'),
            QString(),
            QStringLiteral(" Vendedor: ") + vendedor,
            QString(),
            QString()};
}

QString TLiquidacaoReceber::Cliente(const TEncerramento& enc)
{
    const TCliente* cliente = enc.GetCliente();
    return cliente ? cliente->GetCodCliente() + QStringLiteral(" - ") + cliente->GetNome() : QString();
}

void TLiquidacaoReceber::LimpaEncerramento(TEncerramento& enc)
{
    if (enc.GetReceber())
        enc.GetReceber()->Limpa();
    if (enc.GetFinanciamentos())
        enc.GetFinanciamentos()->Limpa();
    if (enc.GetCartoes())
        enc.GetCartoes()->Limpa();
    if (enc.GetCheques())
        enc.GetCheques()->Limpa();
    if (enc.GetConvenios())
        enc.GetConvenios()->Limpa();
    for (auto define : {&TEncerramento::SetVlrReceber, &TEncerramento::SetVlrDinheiro, &TEncerramento::SetVlrCheque,
                        &TEncerramento::SetVlrConvenio, &TEncerramento::SetVlrTicket, &TEncerramento::SetVlrCartao,
                        &TEncerramento::SetVlrChPreDatado, &TEncerramento::SetVlrCredito,
                        &TEncerramento::SetVlrFinanceira, &TEncerramento::SetVlrFinLiq})
        (enc.*define)(0);
    if (enc.GetCliente())
        enc.GetCliente()->Limpa();
}
