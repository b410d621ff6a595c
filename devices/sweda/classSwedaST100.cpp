#include "devices/sweda/classSwedaST100.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/MensagensDriver.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/SerieImpressora.h"
#include "devices/kit/TextoCodigo.h"
#include "devices/sweda/FuncoesConvecf.h"

#include <QtCore/QScopedValueRollback>

namespace {

const TextoCodigo kTextosCodigo[] = {{0, "Erro de comunicação, a Função nao conseguiu enviar o comando"},
                                     {-1, "Erro de execução da função."},
                                     {-2, "Parâmetro inválido na função."},
                                     {-6, "Erro na geração do arquivo ou não há movimento na data."}};

QString MensagemCodigo(int codigo)
{
    return TextoDoCodigo(codigo, kTextosCodigo);
}

constexpr int kStatusDiferente = -27;

} // namespace

// The base holds the table; this driver reaches CONVECF's own functions through it.
TSwedaST100::TSwedaST100()
    : TBematech(std::make_unique<TFuncoesConvecf>()), convecf_(static_cast<TFuncoesConvecf*>(&Bemafi())), swecf_(*this)
{
    // The items go through CONVECF, which takes the Bematech library's arguments and so its
    // untaxed codes; the SWECF frames' "F  " would be refused as a rate not programmed.
    CodSubstituicao = QStringLiteral("FF");
    CodNaoIncidencia = QStringLiteral("NN");
    CodIsencao = QStringLiteral("II");
    GeraSintegraEcf = true;
    NumeroColunas = 40;
    SemAutenticacao = true;
    RelatorioAntesLeituraX = false;
    // The last document's date and time come from the journal.
    horaUltimoDocumentoDoRelogio = false;
    // The ".15" reading reads its replies itself; a refused frame only ends it.
    swecf_.DefineTratamento([this] { return TComponenteSwecf::Sucesso(swecf_.UltimaResposta()); });
}

// The SWECF port closes with the component, then CONVECF's with the base's table.
TSwedaST100::~TSwedaST100() = default;

void TSwedaST100::CarregaDll()
{
    TBematech::CarregaDll();
    swecf_.Carrega();
}

void TSwedaST100::AvisaCodigo(int codigo)
{
    if (codigo != kStatusDiferente) {
        const QString texto = MensagemCodigo(codigo);
        if (!texto.isEmpty())
            ExibeMensagem(texto, mtErro, mrOk, mbOk);
        return;
    }
    // The questions below go through this same check: a -27 of theirs is not explained
    // again, or they would ask each other without end.
    if (explicandoStatus_)
        return;
    QScopedValueRollback<bool> explicando(explicandoStatus_, true);
    if (VerificaReducaoZPendente())
        ExibeMensagem(QStringLiteral("Redução Z pendente!"), mtInformacao, mrOk, mbOk);
    else if (ExisteCupomAberto())
        ExibeMensagem(QStringLiteral("Cupom fiscal aberto!"), mtInformacao, mrOk, mbOk);
    else
        ExibeMensagem(QStringLiteral("Status do ECF diferente de 6,0,0,0 (Ack, St1, St2 e St3)."), mtErro, mrOk, mbOk);
}

bool TSwedaST100::VerificaSerie()
{
    QString serie;
    RetornaNumeroSerie(serie);
    return ConfereSerieImpressora(*this, serie);
}

bool TSwedaST100::ExisteCupomAberto()
{
    TBufferResposta aberto(2);
    return Consulta([this](char* b) { return Convecf().StatusCupomFiscal(b); }, aberto)
           && aberto.TextoSemBrancos() == QLatin1String("1");
}

bool TSwedaST100::VerificaReducaoZPendente()
{
    TBufferResposta pendente(2);
    if (!Consulta([this](char* b) { return Convecf().VerificaZPendente(b); }, pendente))
        return true; // unknown: the day is taken as needing its reduction
    return pendente.TextoSemBrancos() == QLatin1String("1");
}

void TSwedaST100::RetornaNumeroSerie(QString& texto)
{
    LeNumeroSerieMfd(texto);
}

void TSwedaST100::RetornaVersaoFirmware(QString& texto)
{
    LeVersaoFirmware(Bemafi().VersaoFirmwareMFD, 4, texto);
}

void TSwedaST100::RetornaDataUltimaReducao(QString& texto)
{
    TBufferResposta data(6), hora(6);
    texto.clear();
    if (!TrataRetorno(Bemafi().DataHoraReducao(data.Dados(), hora.Dados())))
        return;
    try {
        texto = Funcoes()->CompletaData(DataComBarras(ParteDoArquivoRetorno(data.Texto(), 0)));
    } catch (const ErroConversao&) {
        texto.clear(); // no reduction yet: the printer answers zeros
    }
}

void TSwedaST100::RetornaCRZ(QString& texto)
{
    TBufferResposta crz(4);
    texto = Consulta([this](char* b) { return Bemafi().NumeroReducoes(b); }, crz) ? crz.Texto() : QString();
}

int TSwedaST100::RetornaGRG()
{
    return ContadorGRG();
}

int TSwedaST100::RetornaCDC()
{
    return ContadorCDC();
}

int TSwedaST100::RetornaCCF()
{
    return ContadorCCF();
}

QDate TSwedaST100::RetornaDataUltimoDocumento()
{
    return DataUltimoDocumentoMfd();
}

void TSwedaST100::RetornaHoraUltimoDocumento(QString& texto)
{
    texto = HoraUltimoDocumentoMfd();
}

std::optional<bool> TSwedaST100::CupomAberto()
{
    TMensagensDesligadas silencio(*this);
    TBufferResposta aberto(2);
    if (!Consulta([this](char* b) { return Convecf().StatusCupomFiscal(b); }, aberto))
        return std::nullopt;
    return aberto.TextoSemBrancos() == QLatin1String("1");
}

std::optional<int> TSwedaST100::Coo()
{
    TMensagensDesligadas silencio(*this);
    TBufferResposta coo(6);
    bool ok = false;
    const int numero =
        Consulta([this](char* b) { return Bemafi().NumeroCupom(b); }, coo) ? coo.TextoSemBrancos().toInt(&ok) : 0;
    return ok ? std::optional<int>(numero) : std::nullopt;
}

// Opened: a coupon is open under the COO after the one before the command.
std::optional<int> TSwedaST100::EnviaAberturaCupom(const QByteArray& identificacao)
{
    const std::optional<int> antes = Coo();
    const std::optional<int> codigo = Convecf().AbreCupomMFD(identificacao.constData(), "", "");
    if (RespostaPerdida(codigo) && antes && CupomAberto() == true && Coo() == *antes + 1) {
        EscreveLog(QStringLiteral("Cupom %1 aberto pela impressora apesar da resposta perdida").arg(*antes + 1));
        return 1;
    }
    return codigo;
}

// Cancelled: the open coupon is gone, or with none open a new document (the cancellation of
// the last coupon) took the next COO.
std::optional<int> TSwedaST100::EnviaCancelamentoCupom()
{
    const std::optional<bool> aberto = CupomAberto();
    const std::optional<int> antes = Coo();
    const std::optional<int> codigo = Bemafi().CancelaCupom();
    if (!RespostaPerdida(codigo) || !aberto || !antes)
        return codigo;
    const bool feito = *aberto ? CupomAberto() == false : Coo() > antes;
    if (!feito)
        return codigo;
    EscreveLog(QStringLiteral("Cupom %1 cancelado pela impressora apesar da resposta perdida").arg(*antes));
    return 1;
}

// CONVECF cannot tell the closing's phase. The printer refuses a payment with -27 before the
// adjustment, so the first payment not yet taken asks it: accepted (or its reply lost, when
// it is taken as sent), the adjustment was there; -27, it was not; refused otherwise, the
// printer got past the phase check, so the adjustment was there and the payment goes again
// with the others.
std::optional<bool> TSwedaST100::FaseDePagamento()
{
    QList<Pagamento> jaAceitos = fechamento_.pagamentos;
    for (const Pagamento& p : PagamentosDoEncerramento()) {
        if (jaAceitos.removeOne(p))
            continue;
        TMensagensDesligadas silencio(*this);
        const std::optional<int> codigo = EnviaPagamento(p);
        if (!codigo)
            return std::nullopt;
        if (*codigo == 1 || RespostaPerdida(codigo)) { // a lost one is taken as sent, never sent again
            fechamento_.pagamentos.append(p);
            return true;
        }
        return *codigo != kStatusDiferente;
    }
    return true; // every payment was taken: so was the adjustment
}
