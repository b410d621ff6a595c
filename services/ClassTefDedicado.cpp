/*
 * Carries out card, cheque, administrative, cancellation and top-up operations through the
 * CliSiTef library, loaded at run time. An operation starts a function in the library, which then
 * leads a dialogue: ContinuaFuncao polls it, stores the fields it sends and has ExecutaComando
 * show or ask what each command wants, handing the answer back in a shared buffer. Approval is not
 * the end: the transaction must still be confirmed or undone through Finaliza. A card sale is
 * recorded in a pending file before it starts, and the file goes only after the library has been
 * told the outcome. GerenciadorAtivo must run first, as it configures the library and reads the
 * operator and PIN pad message.
 */
#include "services/ClassTefDedicado.h"

#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/LibraryLoader.h"
#include "platform/WinIniFile.h"
#include "services/CamposSiTef.h"
#include "services/CliSiTef.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include <vector>

namespace {

// Both the start and the continue function answer this while the dialogue is still open, so it is
// neither success nor failure.
constexpr int kContinua = 10000;
constexpr int kModalidadeVenda = 0;
constexpr int kModalidadeAdministrativa = 110;
constexpr int kModalidadeCancelamento = 200;
constexpr int kModalidadeRecarga = 300;
// Texts up to this length fit a message box; longer ones go to the viewer.
constexpr int kLimiteMensagem = 150;

// Returns a temporary: constData() on it is good only until the end of the full expression, as
// inside a library call's argument list. Keeping that pointer in a variable would leave it
// dangling.
QByteArray B(const QString& texto)
{
    return plataforma::ParaCp1252Substituindo(texto);
}

// 5 March 2024 becomes "20240305"; HoraFiscal turns 14:07:09 into "140709". Cancellation passes
// its hour already as text.
QString DataFiscal(const QDate& data)
{
    return data.toString(QStringLiteral("yyyyMMdd"));
}

QString HoraFiscal(const QTime& hora)
{
    return hora.toString(QStringLiteral("HHmmss"));
}

QStringList CuponsPendentes()
{
    QFile f(TTefDedicado::ArquivoPendente());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList cupons;
    for (QString linha : plataforma::DeCp1252(f.readAll()).split(u'\n')) {
        // The file's lines end in "\r\n" and are split at "\n", so trimming removes the "\r".
        // "000123\r\n" splits into "000123\r" and an empty piece, which gives one coupon,
        // "000123".
        linha = linha.trimmed();
        if (!linha.isEmpty())
            cupons << linha;
    }
    return cupons;
}

// A failed removal is only logged and the caller carries on; the file then still counts as a
// pending transaction in TransacaoPendente.
void ApagaPendente()
{
    if (QFile::exists(TTefDedicado::ArquivoPendente()) && !QFile::remove(TTefDedicado::ArquivoPendente()))
        EscreveLog(QStringLiteral("Não foi possível apagar ") + TTefDedicado::ArquivoPendente());
}

} // namespace

// The pointer types are taken from the library's declarations, so a changed signature there
// reaches the calls here at compile time. decltype does not evaluate its operand, so naming the
// functions needs no link to the DLL.
struct TTefDedicado::Funcoes {
    decltype(&ConfiguraIntSiTefInterativo) configura = nullptr;
    decltype(&IniciaFuncaoSiTefInterativo) inicia = nullptr;
    decltype(&ContinuaFuncaoSiTefInterativo) continua = nullptr;
    decltype(&FinalizaTransacaoSiTefInterativo) finaliza = nullptr;
    decltype(&EscreveMensagemPermanentePinPad) mensagemPinPad = nullptr;
};

// Constructor and destructor are defined here, after Funcoes is complete, so that a smart pointer
// to it can be destroyed.
TTefDedicado::TTefDedicado() = default;
TTefDedicado::~TTefDedicado() = default;

QString TTefDedicado::ArquivoPendente()
{
    return plataforma::CaminhoBase(QStringLiteral("Tef_Dedicado.txt"));
}

// ---- the library -------------------------------------------------------------------

// Loaded once and kept for the whole run; a library lacking any of the five functions is
// refused whole, so no call ever goes through an empty pointer.
bool TTefDedicado::CarregaBiblioteca()
{
    // funcoes_ is assigned last, so when it is set the library is loaded and its functions are
    // bound.
    if (funcoes_)
        return true;
    std::unique_ptr<plataforma::Biblioteca> biblioteca;
    try {
        biblioteca = std::make_unique<plataforma::Biblioteca>(QStringLiteral("CliSiTef32I.DLL"));
    } catch (const plataforma::ErroBiblioteca& e) {
        EscreveLog(QStringLiteral("CliSiTef32I.DLL não carregada: ") + QString::fromUtf8(e.what()));
        ExibeMensagem(QStringLiteral("Não foi possível carregar a biblioteca CliSiTef32I.DLL !\rEssa biblioteca "
                                     "pertence ao TEF Dedicado.\rO sistema será finalizado !"),
                      mtAlerta, mbOk);
        return false;
    }
    // The table stays local until binding succeeds. On failure it and the library object are both
    // dropped, and the next call starts again from loading.
    auto f = std::make_unique<Funcoes>();
    try {
        biblioteca->Vincula({{"ConfiguraIntSiTefInterativo", f->configura},
                             {"IniciaFuncaoSiTefInterativo", f->inicia},
                             {"ContinuaFuncaoSiTefInterativo", f->continua},
                             {"FinalizaTransacaoSiTefInterativo", f->finaliza},
                             {"EscreveMensagemPermanentePinPad", f->mensagemPinPad}});
    } catch (const plataforma::ErroBiblioteca& e) {
        EscreveLog(QString::fromUtf8(e.what()));
        ExibeMensagem(QString::fromUtf8(e.what()), mtAlerta, mbOk);
        return false;
    }
    biblioteca_ = std::move(biblioteca);
    funcoes_ = std::move(f);
    return true;
}

// The settings are read again on each call. The operator and the PIN pad message are kept in
// fields because later operations send them; IniciaFuncao loads the library if needed but does not
// configure it.
bool TTefDedicado::GerenciadorAtivo(int)
{
    // The guard lives until the method returns, so in the operations it spans the whole dialogue,
    // including the moments when processEvents delivers other interface events. When Livre()
    // refuses, nothing has been started yet.
    const TOperacaoTef operacao(*this, "GerenciadorAtivo");
    if (!operacao.Livre() || !CarregaBiblioteca())
        return false;
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneTEF.Ini")));
    const QString secao = QStringLiteral("TEF_DEDICADO");
    const QString endereco = ini.ReadString(secao, QStringLiteral("IPSITEF"));
    const QString loja = ini.ReadString(secao, QStringLiteral("NUMLOJA"));
    const QString terminal = ini.ReadString(secao, QStringLiteral("NUMTERMINAL"));
    operador_ = ini.ReadString(secao, QStringLiteral("OPERADOR"));
    mensagemPinPad_ = ini.ReadString(secao, QStringLiteral("MENSAGEMPINPAD"));
    const int resultado = funcoes_->configura(B(endereco).constData(), B(loja).constData(), B(terminal).constData(), 0);
    if (resultado == 0)
        return true;
    EscreveLog(QStringLiteral("ConfiguraIntSiTefInterativo respondeu %1.").arg(resultado));
    ExibeMensagem(QStringLiteral("Configuração inválida para o SiTef !\rMotivo: ")
                      + sitef::MotivoConfiguracao(resultado),
                  mtAlerta, mbOk);
    return false;
}

bool TTefDedicado::TransacaoPendente()
{
    return QFile::exists(ArquivoPendente());
}

// ---- the dialogue ------------------------------------------------------------------

bool TTefDedicado::IniciaFuncao(int modalidade, const QString& cupom, bool cheque, const QDateTime& momento,
                                double valor)
{
    // For operations dated now. Date and hour come from the same instant, so they cannot fall on
    // different sides of midnight.
    return IniciaFuncao(modalidade, cupom, cheque, DataFiscal(momento.date()), HoraFiscal(momento.time()), valor);
}

// Answers true only when the dialogue ends approved. Date and hour are text because a cancellation
// passes on the hour it was given, unchanged.
bool TTefDedicado::IniciaFuncao(int modalidade, const QString& cupom, bool cheque, const QString& data,
                                const QString& hora, double valor)
{
    if (!CarregaBiblioteca())
        return false;
    const int resultado =
        funcoes_->inicia(modalidade, B(sitef::TextoValor(valor)).constData(), B(cupom).constData(), B(data).constData(),
                         B(hora).constData(), B(operador_).constData(), B(sitef::Restricoes(cheque)).constData());
    if (resultado == kContinua) {
        // The start answering 10000 only opens the dialogue; whether the transaction was approved
        // comes from this loop.
        const bool aprovada = ContinuaFuncao(cupom, valor);
        // A window still open when the dialogue ends is closed here, approved or not, and the
        // standing message returns to the PIN pad.
        if (janela_) {
            FechaJanela();
            funcoes_->mensagemPinPad(B(mensagemPinPad_).constData());
        }
        return aprovada;
    }
    EscreveLog(QStringLiteral("IniciaFuncaoSiTefInterativo(%1) respondeu %2.").arg(modalidade).arg(resultado));
    ExibeMensagem(QStringLiteral("Inicialização do TEF não concluída.\rMotivo: ") + sitef::MotivoInicio(resultado),
                  mtAlerta, mbOk);
    return false;
}

// Polls the library until it answers something other than 10000 or the operator cancels. Zero
// approves; for example, -1 undoes the transaction at once, while 5 is a refusal that returns
// without an undo.
bool TTefDedicado::ContinuaFuncao(const QString& cupom, double valor)
{
    // Fields of an earlier transaction must not show up in this one: whatever the library does not
    // send stays empty.
    Comprovante.clear();
    MensagemOperador.clear();
    Identificacao.clear();
    NomeRede.clear();
    TipoTransacao.clear();
    NumeroDocumento.clear();
    Hora.clear();
    Finalizacao.clear();
    Autenticacao.clear();
    // Kept beyond the dialogue: ConfirmaTransacaoTef and Desfaz name the transaction to the
    // library by this coupon.
    Cupom = cupom;
    Valor = valor;
    // Every call gets a clean buffer holding at most the answer to the previous command.
    std::vector<char> buffer(size_t(kTamanhoBufferSiTef), '\0');
    // Passed to the library on each call. Responde sets it to 1 when the operator wants to go
    // back, and to 0 when an answer is given.
    int continua = 0;
    for (;;) {
        // The loop runs on the calling thread, so without this the windows would neither repaint
        // nor react while the library is polled.
        QCoreApplication::processEvents();
        int comando = 0;
        int tipoCampo = 0;
        int minimo = 0;
        int maximo = 0;
        const int resultado =
            funcoes_->continua(&comando, &tipoCampo, &minimo, &maximo, buffer.data(), kTamanhoBufferSiTef, continua);
        // The text must be copied out before the buffer is cleared. From then on the buffer
        // belongs to the answer, which ExecutaComando may write and the next call delivers.
        const QString texto = sitef::LeBuffer(buffer.data());
        std::fill(buffer.begin(), buffer.end(), '\0');
        if (resultado == 0)
            return true;
        if (resultado < 0) {
            EscreveLog(
                QStringLiteral("ContinuaFuncaoSiTefInterativo respondeu %1: a transação é desfeita.").arg(resultado));
            Desfaz();
            Valor = 0.0;
            return false;
        }
        if (resultado != kContinua) {
            EscreveLog(QStringLiteral("ContinuaFuncaoSiTefInterativo recusou: %1.").arg(resultado));
            return false;
        }
        // Stored before the command is carried out, so a field is kept even when its command shows
        // nothing.
        sitef::ArmazenaCampo(*this, tipoCampo, texto);
        // False here means the operator gave up in a dialog. The library still holds an open
        // transaction, so it is undone before returning.
        if (!ExecutaComando(comando, tipoCampo, continua, maximo, minimo, texto, buffer.data())) {
            Desfaz();
            Valor = 0.0;
            return false;
        }
    }
}

// Carries out one command on screen. Commands that need no answer leave the buffer empty; a
// cancelled dialog is what makes it answer false.
bool TTefDedicado::ExecutaComando(int comando, int tipoCampo, int& continua, int maximo, int minimo,
                                  const QString& texto, char* buffer)
{
    switch (comando) {
    case 1:
    case 3:
        MostraJanela(texto);
        return true;
    case 4:
        // The title outlives this command: later windows and data dialogs use it until command 14
        // clears it or another command 4 replaces it.
        titulo_ = texto;
        return true;
    case 11:
    case 13:
        FechaJanela();
        return true;
    case 12:
        funcoes_->mensagemPinPad(B(mensagemPinPad_).constData());
        return true;
    case 14:
        titulo_.clear();
        return true;
    // "Yes" is sent as "0" and "no" as "1". A "no" is an ordinary answer for the library to act
    // on, so the dialogue goes on and nothing is undone here.
    case 20: {
        FechaJanela();
        const bool sim = ExibeMensagem(texto, mtConfirmacao, mbSimNao) == mrSim;
        sitef::EscreveBuffer(buffer, sim ? QStringLiteral("0") : QStringLiteral("1"), 0);
        return true;
    }
    case 21:
    case 30:
    case 34:
        FechaJanela();
        return Responde(DialogosTef::SolicitaDado.Abre(titulo_, texto, tipoCampo, comando, minimo, maximo), continua,
                        maximo, buffer);
    // A text of 150 characters still goes to the message box; one of 151 opens the viewer.
    case 22:
        FechaJanela();
        if (texto.size() <= kLimiteMensagem)
            ExibeMensagem(texto, mtInformacao, mbOk);
        else
            DialogosTef::MostraConsultaCDC.Abre(texto);
        continua = 0;
        return true;
    case 31:
        FechaJanela();
        return Responde(DialogosTef::ConsultaCheque.Abre(texto), continua, maximo, buffer);
    // Commands without a screen action, such as those that only deliver a field, let the dialogue
    // go on with an empty answer.
    default:
        return true;
    }
}

// The dialog's answer goes back in the buffer, within the lengths the library gave.
bool TTefDedicado::Responde(const TRespostaTef& resposta, int& continua, int maximo, char* buffer)
{
    switch (resposta.fim) {
    // False travels back through ExecutaComando to ContinuaFuncao, which undoes the transaction.
    case TRespostaTef::Fim::Cancelado:
        ExibeMensagem(QStringLiteral("Cancelado pelo operador."), mtInformacao, mbOk);
        return false;
    // Going back is told by the flag alone; the buffer stays empty.
    case TRespostaTef::Fim::Voltar:
        continua = 1;
        return true;
    case TRespostaTef::Fim::Confirmado:
        continua = 0;
        sitef::EscreveBuffer(buffer, resposta.texto, maximo);
        return true;
    }
    return false;
}

// Reuses the open window, so successive messages replace each other. When the dialog hook gives no
// window, the text goes to the log instead.
void TTefDedicado::MostraJanela(const QString& texto)
{
    if (!janela_)
        janela_ = DialogosTef::JanelaMensagem.Abre();
    if (janela_)
        janela_->Mostra(titulo_, texto);
    else
        EscreveLog(QStringLiteral("SiTef: ") + texto);
    // Lets the new text be painted before the next library call, which may block.
    QCoreApplication::processEvents();
}

void TTefDedicado::FechaJanela()
{
    janela_.reset();
}

// ---- confirmation and undo ---------------------------------------------------------

// Raised, not answered: the caller must not take the transaction for settled, and the
// pending file stays so the next start undoes it.
void TTefDedicado::Finaliza(int confirma, const QString& cupom, const QDateTime& momento)
{
    // Loading is tried here too, because pending coupons may be undone before any operation has
    // loaded the library. confirma is 1 to confirm and 0 to undo.
    if (!CarregaBiblioteca())
        throw std::runtime_error(confirma ? "Erro ao tentar confirmar a transação TEF."
                                          : "Erro ao não confirmar a transação TEF.");
    EscreveLog(QStringLiteral("FinalizaTransacaoSiTefInterativo(%1, %2).").arg(confirma).arg(cupom));
    funcoes_->finaliza(confirma, B(cupom).constData(), B(DataFiscal(momento.date())).constData(),
                       B(HoraFiscal(momento.time())).constData());
}

// Answers false when there is no pending file, which tells Desfaz to undo the current coupon
// instead.
bool TTefDedicado::DesfazPendentes(const QDateTime& momento)
{
    if (!TransacaoPendente())
        return false;
    // If Finaliza raises, the loop is left before the file is deleted, so the coupons remain on
    // record for another try.
    for (const QString& cupom : CuponsPendentes())
        Finaliza(0, cupom, momento);
    ApagaPendente();
    return true;
}

// The pending file takes precedence. Only the card sale writes one, so an undo in the other
// operations normally falls to the coupon kept in Cupom.
void TTefDedicado::Desfaz()
{
    const QDateTime agora = Relogio().Agora();
    if (!DesfazPendentes(agora))
        Finaliza(0, Cupom, agora);
}

// The library is told before the file goes: a crash in between leaves the coupon named,
// and undoing a confirmed coupon again is harmless to the library.
bool TTefDedicado::ConfirmaTransacaoTef(int)
{
    const TOperacaoTef operacao(*this, "ConfirmaTransacaoTef");
    if (!operacao.Livre())
        return false;
    Finaliza(1, Cupom, Relogio().Agora());
    ApagaPendente();
    return true;
}

bool TTefDedicado::NaoConfirmaTransacaoTef(int)
{
    const TOperacaoTef operacao(*this, "NaoConfirmaTransacaoTef");
    if (!operacao.Livre())
        return false;
    Desfaz();
    return true;
}

// ---- the operations ----------------------------------------------------------------

bool TTefDedicado::ExecutaTransacaoTef(int, const QString& identificacao, const QString& cupom, double valor)
{
    const TOperacaoTef operacao(*this, "ExecutaTransacaoTef");
    // The library is loaded before the coupon is recorded, so a failed load leaves no pending file
    // for a sale that never began.
    if (!operacao.Livre() || identificacao.isEmpty() || !CarregaBiblioteca())
        return false;
    try {
        // One coupon per line, in the form CuponsPendentes reads back. It must be on disk before
        // IniciaFuncao, since the sale can be approved from then on.
        plataforma::GravaArquivoAtomico(ArquivoPendente(), B(cupom) + "\r\n");
    } catch (const plataforma::ErroGravacao& e) {
        // Without the record a crash could leave the sale approved and never undone.
        EscreveLog(QStringLiteral("Transação TEF não iniciada: ") + QString::fromUtf8(e.what()));
        return false;
    }
    EscreveLog(QStringLiteral("Tef_Dedicado.txt gravado com o cupom ") + cupom);
    return IniciaFuncao(kModalidadeVenda, cupom, false, Relogio().Agora(), valor);
}

// Uses the same function number as a card sale; the cheque flag, through the restrictions text, is
// what sets it apart. Only the coupon and the value are taken from the arguments.
bool TTefDedicado::ConsultaChequeTef(int, const QString&, const QString& cupom, double valor, const QString&,
                                     const QString&, const QDate&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&, const QString&)
{
    const TOperacaoTef operacao(*this, "ConsultaChequeTef");
    if (!operacao.Livre())
        return false;
    // The library asks for the cheque's data itself (command 31).
    const bool aprovada = IniciaFuncao(kModalidadeVenda, cupom, true, Relogio().Agora(), valor);
    if (!Autenticacao.isEmpty())
        ExibeMensagem(QStringLiteral("Número da Autenticação: \r") + Autenticacao, mtInformacao, mbOk);
    return aprovada;
}

bool TTefDedicado::ModuloAdministrativoTef(int, const QString& identificacao)
{
    const TOperacaoTef operacao(*this, "ModuloAdministrativoTef");
    if (!operacao.Livre() || identificacao.isEmpty())
        return false;
    // The identification takes the coupon's place, so it is also what an undo or confirmation
    // would name.
    return IniciaFuncao(kModalidadeAdministrativa, identificacao, false, Relogio().Agora(), 0.0);
}

// A card sale still named by the pending file was never finalised: it is undone first, so
// the cancellation does not leave it hanging at the network.
bool TTefDedicado::CancelaTransacaoTef(int, const QString& identificacao, double valor, const QString&,
                                       const QString& documento, const QDate& data, const QString& hora)
{
    const TOperacaoTef operacao(*this, "CancelaTransacaoTef");
    if (!operacao.Livre())
        return false;
    // Finaliza may raise here; the cancellation is then not started and the pending file stays.
    DesfazPendentes(Relogio().Agora());
    // The document number goes in as the coupon, with the date and hour the caller gave rather
    // than the current ones. Only the exact text "CHEQUE" selects the cheque restrictions.
    return IniciaFuncao(kModalidadeCancelamento, documento, identificacao == QLatin1String("CHEQUE"), DataFiscal(data),
                        hora, valor);
}

bool TTefDedicado::RecargaCelularTef()
{
    const TOperacaoTef operacao(*this, "RecargaCelularTef");
    if (!operacao.Livre())
        return false;
    // There is no coupon or amount to give, so the function starts with an empty coupon and zero,
    // and Cupom stays empty for the later confirmation or undo.
    return IniciaFuncao(kModalidadeRecarga, QString(), false, Relogio().Agora(), 0.0);
}
