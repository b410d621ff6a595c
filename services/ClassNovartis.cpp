/*
 * Talks to the TrnCentre authoriser through two libraries, one that exchanges messages and one
 * that reads the card. CarregaBibliotecas must run before anything is sent or read. A request
 * passes through EnviaEmTentativas, which sends it with EnviaMensagem, has VerificaRetorno judge
 * the reply and repeats while a resend is asked for, changing the same request object between
 * attempts. The card, the operator, the product lists and the receipt are members shared by these
 * steps, and LimpaTransacao resets them when a transaction ends. With modoCancelamento_ on,
 * replies leave the sale in progress untouched.
 */
#include "services/ClassNovartis.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/LibraryLoader.h"
#include "services/RetornoNovartis.h"
#include "services/TC32.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// An authoriser that keeps asking for the message again would hold the till forever.
constexpr int kMaxTentativas = 50;

// Shown in two places: when loading fails, and when a message is sent while process_ is still
// null.
const QString kErroCliente = QStringLiteral("Não foi possível carregar a biblioteca TC32_CLI.dll!\r"
                                            "A comunicação com o cartão novartis não será feita.");
const QString kErroPinpad = QStringLiteral("Não foi possível carregar a biblioteca TC32_PIN.dll!\r"
                                           "A leitura da trilha do cartão novartis não será feita.");

// The library's text is bounded by its buffer even when it writes no NUL.
QString TextoBuffer(const char* buffer, size_t tamanho)
{
    return plataforma::DeCp1252(QByteArray(buffer, int(strnlen(buffer, tamanho))));
}

// Loads one library and stores the address of its function in destino. The address is valid only
// while the returned object lives, so the two must be kept together. A loading failure becomes a
// runtime_error carrying the text in erro.
template <class F>
std::unique_ptr<plataforma::Biblioteca> Carrega(const char* nome, const char* funcao, F*& destino, const QString& erro)
{
    try {
        auto biblioteca = std::make_unique<plataforma::Biblioteca>(QString::fromLatin1(nome),
                                                                   TCartaoNovartisTrnCentre::PastaTrnCentre());
        biblioteca->Vincula({{funcao, destino}});
        return biblioteca;
    } catch (const plataforma::ErroBiblioteca& e) {
        // the loader's text names the file and the missing function; the operator sees the
        // network's own message
        EscreveLog(QString::fromStdString(e.what()));
        throw std::runtime_error(erro.toStdString());
    }
}

QString CnpjSoftwareHouse()
{
    QString digitos;
    if (const TParamsEcf* p = ParamsEcf()) {
        for (const QChar c : p->DadosAplicativo.CNPJ) {
            if (c.isDigit())
                digitos += c;
        }
    }
    // Keeps the last 14 digits and pads on the left, so 13 digits gain one leading zero; without
    // parameters the result is 14 zeros.
    return digitos.right(14).rightJustified(14, u'0');
}

bool Pergunta(const QString& texto)
{
    return MostraMensagem(texto, mtConfirmacao, mbSimNao) == mrSim;
}

} // namespace

TCartaoNovartisTrnCentre::TCartaoNovartisTrnCentre() = default;
TCartaoNovartisTrnCentre::~TCartaoNovartisTrnCentre() = default;

QString TCartaoNovartisTrnCentre::PastaTrnCentre()
{
    return plataforma::MapeiaCaminho(QStringLiteral("C:\\TRNCENTR"));
}

QString TCartaoNovartisTrnCentre::ArquivoOperadoras()
{
    return plataforma::MapeiaCaminho(QStringLiteral("C:\\TRNCENTR\\TCTB_OPR.TXT"));
}

TColecaoOperadoras TCartaoNovartisTrnCentre::LeOperadoras()
{
    return TColecaoOperadoras(ArquivoOperadoras());
}

void TCartaoNovartisTrnCentre::CarregaBibliotecas()
{
    FuncaoProcess* process = nullptr;
    FuncaoGetTrack* getTrack = nullptr;
    // Both libraries are loaded into locals first. If the second one throws, the members keep
    // their earlier values and no function pointer is left without its library.
    std::unique_ptr<plataforma::Biblioteca> cliente = Carrega("TC32_CLI.dll", "Process", process, kErroCliente);
    std::unique_ptr<plataforma::Biblioteca> pinpad = Carrega("TC32_PIN.dll", "GetTrack", getTrack, kErroPinpad);
    cliente_ = std::move(cliente);
    pinpad_ = std::move(pinpad);
    process_ = process;
    getTrack_ = getTrack;
}

QString TCartaoNovartisTrnCentre::LeTrilhaCartao()
{
    if (!getTrack_) {
        MostraMensagem(kErroPinpad, mtAlerta);
        return {};
    }
    // Filled with blanks and closed by a NUL in the extra byte, so the library gets a terminated
    // text of full length to overwrite.
    std::vector<char> buffer(size_t(kTamanhoTrilhaTC32) + 1, ' ');
    buffer.back() = '\0';
    const int resultado =
        getTrack_(buffer.data(), plataforma::ParaCp1252(QStringLiteral("Passe o cartão")).constData());
    const QString trilha = TextoBuffer(buffer.data(), size_t(kTamanhoTrilhaTC32));
    // Only a negative result is an error. The text read is returned in both cases, so the caller
    // cannot tell them apart by the return value.
    if (resultado < 0)
        MostraMensagem(QStringLiteral("Erro de Conexão ") + QString::number(resultado), mtErro);
    else
        MostraMensagem(QStringLiteral("Leitura efetuada com sucesso!\r") + trilha, mtInformacao);
    return trilha;
}

std::optional<TDadosCartaoNovartis> TCartaoNovartisTrnCentre::SolicitaDadosCartao()
{
    return DialogosNovartis::SolicitaDadosCartao.Abre(*this);
}

QString TCartaoNovartisTrnCentre::SolicitaDadosComplementares(const QString& descritor)
{
    const TCamposAdicionais campos(descritor);
    return DialogosNovartis::SolicitaDadosComplementares.Abre(campos);
}

// Sends one message and returns its decoded reply. Without a value there is no reply to use, and
// the operator has already been shown a message about it. An empty operadora stands for the
// current transaction's operator.
std::optional<TDadosMensagem> TCartaoNovartisTrnCentre::EnviaMensagem(const TDadosMensagem& requisicao,
                                                                      const QString& operadora)
{
    const QString texto = TextoRequisicao(requisicao);
    EscreveLog(QStringLiteral("TrnCentre: mensagem %1 %2 de %3 caracteres")
                   .arg(requisicao.Valor(QStringLiteral("000-000")), requisicao.Valor(QStringLiteral("011-000")))
                   .arg(texto.size()));
    // Code page 1252 takes one byte per character, so this limit also bounds the memcpy into the
    // buffer below.
    if (texto.size() > kTamanhoMensagemTC32) {
        MostraMensagem(QStringLiteral("A mensagem para o autorizador TrnCentre excede 3072 caracteres."), mtAlerta);
        return std::nullopt;
    }
    if (!process_) {
        MostraMensagem(kErroCliente, mtAlerta);
        return std::nullopt;
    }
    try {
        const QByteArray bytes = plataforma::ParaCp1252(texto);
        const QByteArray codigo = plataforma::ParaCp1252(operadora.isEmpty() ? operadora_.Codigo : operadora);
        for (;;) {
            // The library writes its reply over the request, so each attempt starts from a fresh
            // buffer. The extra byte keeps room for a NUL after a message of full length.
            std::vector<char> buffer(size_t(kTamanhoMensagemTC32) + 1, '\0');
            std::memcpy(buffer.data(), bytes.constData(), size_t(bytes.size()));
            // The sign is dropped: -157 and 157 are handled alike.
            const int resultado = std::abs(process_(buffer.data(), codigo.constData(), "CHK"));
            bool repete = false;
            bool temRetorno = false;
            ProcessaResultado(resultado, repete, temRetorno);
            if (temRetorno)
                return LeRetorno(TextoBuffer(buffer.data(), size_t(kTamanhoMensagemTC32)));
            // This loop has no limit of its own; it goes round only when the operator has agreed
            // to another attempt.
            if (!repete)
                return std::nullopt;
        }
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("TrnCentre: falha no envio: ") + QString::fromStdString(e.what()));
        MostraMensagem(QString::fromStdString(e.what()), mtErro);
    }
    return std::nullopt;
}

// Both flags must be false on entry, since they are only ever set here. Results other than the
// four listed mean that the buffer holds a reply, whose own code VerificaRetorno judges later.
void TCartaoNovartisTrnCentre::ProcessaResultado(int resultado, bool& repete, bool& temRetorno) const
{
    switch (resultado) {
    case 157:
        // Anything but an explicit No repeats the message; 163 below follows the same rule.
        repete = MostraMensagem(QStringLiteral("157 – Autorizador não responde.Tentar novamente SIM/NAO?"),
                                mtConfirmacao, mbSimNao)
                 != mrNao;
        break;
    case 163:
        repete = MostraMensagem(QStringLiteral("163-Não foi possível acessar a Rede de Comunicação.\r"
                                               "Tentar Novamente SIM/NAO?"),
                                mtConfirmacao, mbSimNao)
                 != mrNao;
        break;
    case 158:
        MostraMensagem(
            QStringLiteral("158 – Impossível acessar Módulo TC32_CLI – Acione Suporte Local para reinstalação."),
            mtAlerta);
        break;
    case 164:
        MostraMensagem(QStringLiteral("164-Serviço Fora do Ar – Favor aguardar 3 minutos e reiniciar o processo."),
                       mtAlerta);
        break;
    default:
        temRetorno = true;
    }
    if (!temRetorno)
        EscreveLog(QStringLiteral("TrnCentre: resultado %1").arg(resultado));
}

std::optional<TDadosMensagem> TCartaoNovartisTrnCentre::LeRetorno(const QString& buffer)
{
    std::optional<TDadosMensagem> retorno = LeTextoRetorno(buffer);
    if (!retorno) {
        EscreveLog(QStringLiteral("TrnCentre: retorno sem tamanho legível: ") + buffer.left(16));
        MostraMensagem(QStringLiteral("Não foi possível verificar o tamanho do retorno."), mtAlerta);
    }
    return retorno;
}

// Judges the reply as a whole by field 009-000. True lets the caller go on, either with the reply
// or, when reenvia is set, with another sending of the changed request; false ends the attempt.
// Codes up to 29 and from 36 to 40 are accepted, 30 to 35 close the transaction, and 41 and above
// are refusals.
bool TCartaoNovartisTrnCentre::VerificaRetorno(bool& reenvia, TDadosMensagem& requisicao,
                                               const std::optional<TDadosMensagem>& retorno)
{
    int codigo = 0;
    // A missing reply and one without a readable code both end here, before any state changes.
    if (!retorno || !LeInteiroNovartis(*retorno, QStringLiteral("009-000"), codigo))
        return false;
    if (const QString texto = retorno->Valor(QStringLiteral("030-000")); !texto.trimmed().isEmpty())
        MostraMensagem(texto, mtInformacao);
    if (!modoCancelamento_ && codigo == 21 && retorno->Valor(QStringLiteral("902-000")).trimmed().isEmpty()) {
        // the answer goes into the request once, which is sent again with it; a second 21
        // counts as accepted
        reenvia = !reenviou21_;
        // Field 948-000 describes what has to be asked and the answer travels in 949-000. An empty
        // answer gives up the request, though the transaction stays as it is.
        if (!reenviou21_
            && !PerguntaDadosComplementares(retorno->Valor(QStringLiteral("948-000")), requisicao,
                                            QStringLiteral("949-000")))
            return false;
        // Stays set for the rest of this series of attempts; EnviaEmTentativas clears it when a
        // new one starts.
        reenviou21_ = true;
    }
    const bool encerra = codigo >= 30 && codigo <= 35;
    if (!encerra && codigo <= 40)
        return true;
    // A cancellation's reply speaks of the cancelled sale, not of the one in progress (the
    // menu offers it with a coupon open): ending the transaction or raising the refused
    // flag here would end that sale or cancel its coupon at the closing.
    if (modoCancelamento_) {
        EscreveLog(QStringLiteral("TrnCentre: cancelamento recusado com o código %1").arg(codigo));
        return false;
    }
    // These codes clear the whole transaction without asking the operator.
    if (encerra) {
        LimpaTransacao();
        return false;
    }
    // Once products have been validated, the card is no longer open to change: the refusal is only
    // recorded in recusada_ and the transaction data are kept.
    if (!validados_.Vazia()) {
        EscreveLog(QStringLiteral("TrnCentre: recusada com o código %1").arg(codigo));
        recusada_ = true;
        return false;
    }
    if (!Pergunta(QStringLiteral("Recusada. Deseja alterar o dados e tentar novamente?"))) {
        LimpaTransacao();
        return false;
    }
    // Closing the dialog without data ends the attempt but does not clear the transaction, unlike
    // the No just above.
    const std::optional<TDadosCartaoNovartis> dados = SolicitaDadosCartao();
    if (!dados)
        return false;
    // New card data replace the fields of the request itself. EnviaEmTentativas reads 040-000
    // again on each round, so the next sending goes to the newly chosen operator.
    requisicao.DefineValor(QStringLiteral("953-000"), dados->Cartao);
    requisicao.DefineValor(QStringLiteral("040-000"), dados->Operadora);
    requisicao.DefineValor(QStringLiteral("949-000"), dados->DadosAdicionais);
    reenvia = true;
    return true;
}

bool TCartaoNovartisTrnCentre::PerguntaDadosComplementares(const QString& descritor, TDadosMensagem& requisicao,
                                                           const QString& campo)
{
    const QString resposta = SolicitaDadosComplementares(descritor);
    // An empty answer counts as giving up, and the request is left unchanged.
    if (resposta.isEmpty())
        return false;
    requisicao.DefineValor(campo, resposta);
    return true;
}

// Judges one product by field 919 with the item's suffix; true keeps the product. A blank field
// means the reply has no verdict on it, which counts as accepted.
bool TCartaoNovartisTrnCentre::VerificaAprovacao(TProduto& item, TDadosMensagem& requisicao,
                                                 const TDadosMensagem& retorno, int item0)
{
    const QString nnn = NumeroItem(item0);
    if (retorno.Valor(QStringLiteral("919-") + nnn).trimmed().isEmpty())
        return true;
    int codigo = 0;
    if (!LeInteiroNovartis(retorno, QStringLiteral("919-") + nnn, codigo))
        return false;
    if (codigo >= 0 && codigo <= 9) {
        int aprovada = 0, desconto = 0, liquido = 0, cliente = 0;
        // All four numbers must be readable before the product is marked as sold under the
        // programme; one that is not rejects the item.
        if (!LeInteiroNovartis(retorno, QStringLiteral("905-") + nnn, aprovada)
            || !LeInteiroNovartis(retorno, QStringLiteral("909-") + nnn, desconto)
            || !LeInteiroNovartis(retorno, QStringLiteral("911-") + nnn, liquido)
            || !LeInteiroNovartis(retorno, QStringLiteral("912-") + nnn, cliente))
            return false;
        // Amounts arrive in cents. A net value of 1500, 1000 of it paid by the customer, gives a
        // subsidy of 5,00 per item, and with 2 units approved a total of 10,00.
        const double subsidio = (liquido - cliente) / 100.0;
        MostraMensagem(
            QStringList{QStringLiteral("Quantidade Solicitada: ") + requisicao.Valor(QStringLiteral("905-") + nnn),
                        QStringLiteral("Quantidade Aprovada..: ") + QString::number(aprovada),
                        QStringLiteral("Desconto Concedido...: ") + FormataNumeroBr(desconto / 100.0, 2),
                        QStringLiteral("Subsídio por item....: ") + FormataNumeroBr(subsidio, 2),
                        QStringLiteral("Valor total Subsídio.: ") + FormataNumeroBr(subsidio * aprovada, 2)}
                .join(u'\r'),
            mtInformacao);
        item.SetVendidoNovartis(true);
        return true;
    }
    // The answer goes into this item's 914 field of the request. No resend is asked for here, so
    // it takes effect only if the caller sends the request again. In a cancellation the code is
    // accepted without a question.
    if (codigo == 21)
        return modoCancelamento_
               || PerguntaDadosComplementares(retorno.Valor(QStringLiteral("948-000")), requisicao,
                                              QStringLiteral("914-") + nnn);
    // From 41 on the operator decides whether the product stays without its benefit. The codes not
    // handled above, such as 10 or 30, keep it without a message.
    if (codigo >= 41)
        return Pergunta(QStringLiteral("Produto sem benefícios.\rMantém produto?"));
    return true;
}

// Returns the last reply once nobody asks for another sending, or no value when an attempt fails.
// The request is changed in place, so on return it holds what was added along the way. The
// callback sees every accepted reply, including those followed by a resend.
std::optional<TDadosMensagem> TCartaoNovartisTrnCentre::EnviaEmTentativas(TDadosMensagem& requisicao, Regra900 regra,
                                                                          const Leitura& leitura)
{
    reenviou21_ = false;
    for (int tentativa = 0; tentativa < kMaxTentativas; ++tentativa) {
        bool reenvia = false;
        // the operator of the request: a refusal answered with new card data changes it
        std::optional<TDadosMensagem> retorno =
            EnviaMensagem(requisicao, requisicao.Valor(QStringLiteral("040-000")).trimmed());
        if (!retorno)
            return std::nullopt;
        const QString continua = retorno->Valor(QStringLiteral("900-000"));
        // Under this rule a reply's 900-000 other than "0" is copied into the request and asks for
        // another round: "1" is sent back as "1", while "0" or an absent field asks for nothing.
        if (regra == Regra900::Sim && retorno->Tem(QStringLiteral("900-000")) && continua != QLatin1String("0")) {
            requisicao.DefineValor(QStringLiteral("900-000"), continua);
            reenvia = true;
        }
        // Must come before the callback, so that a refused reply is not read for products or
        // receipt lines.
        if (!VerificaRetorno(reenvia, requisicao, retorno))
            return std::nullopt;
        if (leitura && !leitura(*retorno, reenvia))
            return std::nullopt;
        if (!reenvia)
            return retorno;
    }
    // Reached only when the last permitted reply still asked for a resend. Replies already passed
    // to the callback are not taken back.
    EscreveLog(QStringLiteral("TrnCentre: reenvio pedido mais de %1 vezes").arg(kMaxTentativas));
    MostraMensagem(
        QStringLiteral("O autorizador TrnCentre pediu o reenvio da mensagem mais de %1 vezes.").arg(kMaxTentativas),
        mtAlerta);
    return std::nullopt;
}

void TCartaoNovartisTrnCentre::AdicionaDataHora(TDadosMensagem& requisicao)
{
    // One reading of the clock serves both fields, so time and date agree around midnight: 5 March
    // at 14:07:09 gives "140709" and "0305".
    const QDateTime agora = Relogio().Agora();
    requisicao.Adiciona(QStringLiteral("023-000"), agora.toString(QStringLiteral("HHmmss")));
    requisicao.Adiciona(QStringLiteral("022-000"), agora.toString(QStringLiteral("MMdd")));
}

void TCartaoNovartisTrnCentre::AdicionaCamposRede(TDadosMensagem& requisicao, const QString& pdv)
{
    // Needs nothing from the current transaction, which is why the cancellations can use it with a
    // till number of their own.
    requisicao.Adiciona(QStringLiteral("940-000"), QStringLiteral("003"));
    requisicao.Adiciona(QStringLiteral("942-000"), CnpjSoftwareHouse());
    requisicao.Adiciona(QStringLiteral("941-000"), pdv);
    AdicionaDataHora(requisicao);
}

TDadosMensagem TCartaoNovartisTrnCentre::Cabecalho(const char* tipo, const char* processamento) const
{
    // Starts a message from the current transaction, so the card's identification, the operator,
    // nsu_ and pdv_ must be set beforehand.
    TDadosMensagem r = InicioMensagem(tipo, processamento, identificacao_, operadora_.Codigo);
    r.Adiciona(QStringLiteral("012-000"), nsu_);
    AdicionaCamposRede(r, pdv_);
    return r;
}

bool TCartaoNovartisTrnCentre::AdicionaComprovante(const TDadosMensagem& retorno)
{
    const std::optional<QStringList> linhas = LeComprovanteNovartis(retorno);
    if (!linhas)
        return false;
    // Lines are appended, so a transaction answered in several replies builds up one receipt. A
    // reply that cannot be read adds nothing.
    comprovante_ << *linhas;
    return true;
}

// Leaves operadora_ holding the given code in every case: with its full table line when found, and
// with the code alone when the table lacks it or cannot be read.
void TCartaoNovartisTrnCentre::AssumeOperadora(const QString& codigo)
{
    try {
        const TColecaoOperadoras operadoras = LeOperadoras();
        if (const int i = operadoras.LocalizaOperadora(codigo); i >= 0) {
            operadora_ = operadoras.GetItem(i);
            return;
        }
        EscreveLog(QStringLiteral("TrnCentre: operadora fora da tabela: ") + codigo);
    } catch (const ErroOperadorasNovartis& e) {
        EscreveLog(QString::fromStdString(e.what()));
    }
    // without its line the operator asks for no additional data
    operadora_ = TOperadora{codigo, {}, {}, {}, {}};
}

// Puts the transaction back to its starting state and hides the sale screen's authentication
// notice if there is a screen. The loaded libraries, identificacao_, nsu_ and pdv_ are not
// touched, so the next transaction must set its own values before it builds a message.
void TCartaoNovartisTrnCentre::LimpaTransacao()
{
    dadosCartao_.clear();
    operadora_ = TOperadora();
    transacaoAtiva_ = false;
    if (TControlePDV* controle = ControlePDV(); controle && controle->Porta())
        controle->Porta()->EscondeAutenticacaoNovartis();
    preAutorizados_.Limpa();
    validados_.Limpa();
    vendidos_.Limpa();
    comprovante_.clear();
    data_.clear();
    hora_.clear();
    recusada_ = false;
    modoCancelamento_ = false;
}
