#include "closing/receber/LiquidacaoReceber.h"

#include "closing/encerramento/VinculadosInternos.h"
#include "closing/kit/AcertoTef.h"
#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/RepeticaoImpressao.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/VlrExtenso.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kStatusImprimindoRecibo = 32;
constexpr int kStatusVinculado = 30;
constexpr int kStatusComprovanteTef = 24;
constexpr int kPausaVinculadoMs = 2000;
constexpr int kTransacaoPendente = -1;

const QString kErroRecibos = QStringLiteral("Erro ao Emitir os Recibos. A quitação será cancelada! ");

class ErroRecibos : public std::runtime_error {
public:
    ErroRecibos() : std::runtime_error(kErroRecibos.toStdString()) {}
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

// The server is the work database only when the stock is not kept on the till and the till
// does not already work on the server.
bool UsaServidor(TDmPdvFisc& banco)
{
    const TParamsEcf& p = *ParamsEcf();
    return p.ParamEcf.AtualizaEst == QLatin1String("N") && banco.ServidorDisponivel()
           && p.ConexaoServ.PRINCIPAL == QLatin1String("N");
}

// " do cliente 00000123 - MARIA SOUZA", in what the notes of the settlement say.
QString DoCliente(const TEncerramento& enc)
{
    const TCliente* cliente = enc.GetCliente();
    return QStringLiteral(" do cliente ")
           + (cliente ? cliente->GetCodCliente() + QStringLiteral(" - ") + cliente->GetNome() : QString());
}

// "A liquidação dos documentos 12/1, 13/1 do cliente ...": the operation a stop may cut.
QString DescricaoLiquidacao(const TEncerramento& enc)
{
    QStringList codigos;
    for (const auto& documento : *enc.GetColDocuRec())
        codigos << documento->GetCodDocto();
    return QStringLiteral("A liquidação dos documentos ") + codigos.join(QStringLiteral(", ")) + DoCliente(enc);
}

TDadosAnotados Anotacao(const QString& documento, const TEncerramento& enc)
{
    TDadosAnotados dados;
    dados.descricao = documento + QStringLiteral(" da liquidação") + DoCliente(enc);
    return dados;
}

// The card rows were written on the local database when the card was approved, outside the
// settlement's transaction, so the rollback left them standing.
void MarcaCartaoCancelado(TDmPdvFisc& banco, const TCartao& cartao)
{
    try {
        TGuardaTransacao transacao(banco);
        banco.CancelaCartaoCupom(Tef()->Cupom, cartao.GetIdentificacao());
        transacao.Confirma();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cartão da liquidação %1 não marcado como cancelado: %2")
                       .arg(Tef()->Cupom, TextoExcecao(e)));
        Erro(TextoExcecao(e));
    }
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
    // What an earlier failure left noted goes first, on the till's own database.
    RegistraDocumentosAnotados();
    CopiaValoresEncerramento(enc, modelo);
    TDmPdvFisc& banco = *DmPdvFisc();
    TConexaoSql* conexaoLocal = nullptr;
    QString caminhoLocal;
    bool noServidor = false;
    Resultado resultado = Resultado::Gravada;
    bool tefDesfeito = false;
    try {
        if (UsaServidor(banco)) {
            conexaoLocal = banco.RetornaConexaoLocal();
            caminhoLocal = ParamsEcf()->Conexao.CAMINHO;
            noServidor = true;
            banco.TrocaParaServidor();
        }
        Grava(enc, modelo);
    } catch (const std::exception& e) {
        resultado = Resultado::Falhou;
        TTef* tef = Tef();
        if (tef && tef->TransacaoPendente()) {
            tef->NaoConfirmaTransacaoTef(kTransacaoPendente);
            tefDesfeito = true;
        }
        Informa(QStringLiteral("Erro ao gravar a liquidação do documento no banco!\rMotivo: ") + TextoExcecao(e));
    }
    // Back to the local database whatever its path looks like: a path with a host prefix is
    // still the till's own database, and staying on the server would move every later sale.
    if (noServidor) {
        try {
            banco.TrocaConexao(conexaoLocal, caminhoLocal);
        } catch (const std::exception& e) {
            EscreveLog(QStringLiteral("Banco local não reassumido após a liquidação: ") + TextoExcecao(e));
            Erro(TextoExcecao(e));
        }
    }
    if (tefDesfeito) {
        if (const TCartao* cartao = UltimoCartao(enc))
            MarcaCartaoCancelado(banco, *cartao);
    }
    // On the till's own database, and also when the settlement was undone: what the printer
    // issued stays on its paper and in its day totals.
    GravaImpressos();
    return resultado;
}

// Steps 3 to 10: everything inside the transaction, the TEF confirmation and the drawer only
// once it is committed.
void TLiquidacaoReceber::Grava(TEncerramento& enc, const ClosingModel& modelo)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    TZuvImp& impressora = *ImpressoraFiscal();
    const ClosingModel::Totais totais = modelo.Calcula();
    TGuardaTransacao transacao(banco);
    TColDocuRec& documentos = *enc.GetColDocuRec();
    RateiaDescAcre(documentos, EmReais(modelo.valores.descAcreFinal));
    for (const auto& documento : documentos) {
        enc.SetDocuRec(std::make_unique<TDocuRec>(*documento));
        MensagensPendentes(kStatusImprimindoRecibo);
        banco.BaixaDocumentoReceber();
    }
    banco.GravaPagamentoLiquidacao();
    MensagensPendentes(kStatusImprimindoRecibo);
    const TDadosRecebimento dados = impressora.recebimento;
    const double valorRecibo = EmReais(modelo.valores.totalPagar);
    // From the first print to the commit, a stop leaves the settlement to be told at the start.
    TOperacaoAnotada operacao(DescricaoLiquidacao(enc));
    // The receipt is paid like a coupon: its row keeps the form and the amount for R07.
    TDadosAnotados recebimento = Anotacao(QStringLiteral("Recibo"), enc);
    recebimento.meioPagamento = dados.nomeFormaPagto;
    recebimento.valorPagamento = valorRecibo;
    if (!Imprime(QStringLiteral("CN"), TContadorDocumento::GNF, recebimento,
                 [&] { return impressora.EmiteRecebimento(dados, valorRecibo); }))
        throw ErroRecibos();
    // A shop that asks for no copies of the receipt gets none: the voucher opened and closed
    // with no copy in it would be a blank slip.
    const QStringList recibo = MontaRecibo(enc, EmReais(totais.totalPago - totais.troco));
    if ((ParamsEcf()->ParamEcf.NumeroViasRecibo >= 1
         && !Imprime(QStringLiteral("CN"), TContadorDocumento::CDC, Anotacao(QStringLiteral("Comprovante"), enc),
                     [&] { return impressora.ImprimeVinculadoRecebimento(dados, recibo); }))
        || !ImprimeComprovantes(enc))
        throw ErroRecibos();
    transacao.Confirma();
    operacao.Termina();
    if (const TCartao* cartao = UltimoCartao(enc))
        AcertaTransacaoTef(true, cartao->GetBandeira(), cartao->GetIdentificacao());
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA == QLatin1String("S") && !impressora.VerificaGaveta())
        impressora.AbreGaveta();
}

// A note the settings file cannot take raises: the settlement is undone before that print.
bool TLiquidacaoReceber::Imprime(const QString& denominacao, TContadorDocumento contador, const TDadosAnotados& dados,
                                 const std::function<bool()>& imprime)
{
    TImpressaoAnotada impressao(denominacao, contador, dados);
    const bool impresso = imprime();
    if (!impressao.Emitidos(impresso).isEmpty())
        anotados_ << impressao.Nota();
    return impresso;
}

// A database that refuses leaves the rest noted, for the next time it takes writes.
void TLiquidacaoReceber::GravaImpressos()
{
    for (const TNotaDocumento& nota : anotados_) {
        try {
            GravaDocumentoAnotado(nota);
        } catch (const std::exception& e) {
            AvisaDocumentoNaoRegistrado(TextoExcecao(e)
                                        + QStringLiteral("\rEle ficou anotado e será registrado assim que o banco de "
                                                         "dados aceitar gravações."));
            return;
        }
    }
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

// The confirmation of the TEF is left to the caller, after the commit.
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
            // A refused voucher is a failed receipt like the others: the settlement is undone.
            return Imprime(QStringLiteral("CN"), TContadorDocumento::CDC, Anotacao(QStringLiteral("Comprovante"), enc),
                           [&] { return impressora.ImprimeVinculadoReceber(linhas); });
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
                           Anotacao(QStringLiteral("Comprovante TEF"), enc),
                           [&] { return impressora.ImprimeComprovanteTef(linhas); });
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
