/*
 * Keeps the state behind a sale and the demonstration printer's coupon counter, and holds the
 * routines that drivers share. IniciaVenda drops the cached counters and creates a new closing
 * record; opening a coupon then runs the cash, identity and clock checks, reads the COO and looks
 * for it in the database. The COO is cached, and with no coupon open a fresh read advances the
 * number in VorpaneECF.Ini, so when the cache is cleared decides when numbers are used. Payment
 * forms come from the same file and feed the vouchers and agreements. Driver messages pass through
 * ExibeMensagem, which can silence, hold or show them.
 */
#include "core/interfaces/classZuvImp.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/IControleVenda.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classTipoOperacao.h"
#include "platform/BaseFolder.h"
#include "platform/LibraryLoader.h"
#include "platform/WinIniFile.h"

namespace {

const QString msgNaoSuportada = QStringLiteral("Função não suportada pelo modelo de ECF utilizado.");

QString ArquivoIni()
{
    return plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"));
}

// Without a sale control the answer is that no coupon is open, which makes the next fresh COO read
// advance the counter.
bool CupomAberto()
{
    return ControleVenda() && ControleVenda()->GetCupomAberto();
}

// Holds the busy token for one printer section. A token already held up the call chain
// (the item step) protects the section too: it is neither waited for nor given back here.
class SecaoOcupada {
public:
    SecaoOcupada() : token_(ProcUnic()), tomou_(token_ && token_->TentaIniciarProcesso()) {}
    ~SecaoOcupada()
    {
        if (tomou_)
            token_->FinalizaProcesso();
    }
    // A copy would give the same token back twice.
    SecaoOcupada(const SecaoOcupada&) = delete;
    SecaoOcupada& operator=(const SecaoOcupada&) = delete;

private:
    // Members are initialised in declaration order and tomou_ is computed from token_, so token_
    // has to stay first.
    TProcUnic* token_;
    bool tomou_;
};

} // namespace

TZuvImp::TZuvImp() = default;

// 42 becomes "000042"; a number of seven digits or more is not cut.
QString TZuvImp::FormataCOO(qint64 numero)
{
    return QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0'));
}

// Defined here, where the types the header only forward-declares are complete, because the
// unique_ptr members need that to delete them.
TZuvImp::~TZuvImp() = default;

void TZuvImp::Create() {}

void TZuvImp::DefineEncerramento(std::unique_ptr<TEncerramento> encerramento)
{
    // The record held before is destroyed here, so pointers taken from Encerramento() no longer
    // hold; TrocaEncerramento keeps it alive by handing it back.
    encerramento_ = std::move(encerramento);
}

std::unique_ptr<TEncerramento> TZuvImp::TrocaEncerramento(std::unique_ptr<TEncerramento> encerramento)
{
    encerramento_.swap(encerramento);
    return encerramento;
}

void TZuvImp::RetornaCOO(QString& texto)
{
    // The file is read only when the cache is empty, so repeated calls for one coupon give the
    // same number instead of using up another.
    if (cacheCOO.isEmpty())
        LeCooDemonstracao();
    texto = cacheCOO.trimmed();
}

// With no coupon open a new coupon is starting, so the counter advances once and the new
// number is written back at once: a restart keeps counting from it.
void TZuvImp::LeCooDemonstracao()
{
    plataforma::WinIniFile ini(ArquivoIni());
    const int numero = ini.ReadInteger(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"), 1);
    // The stored number already belongs to the open coupon, so it is cached without being
    // advanced.
    if (CupomAberto()) {
        cacheCOO = FormataCOO(numero);
        return;
    }
    // With 41 stored, the cache and the file both become "000042". A file without the key starts
    // from 1, so its first coupon is 000002.
    cacheCOO = FormataCOO(qint64(numero) + 1);
    ini.WriteString(QStringLiteral("DEMO"), QStringLiteral("NUMEROCUPOM"), cacheCOO);
}

bool TZuvImp::CancelaCupom()
{
    QString coo;
    RetornaCOO(coo);
    const qint64 numero = coo.toLongLong();
    // An open coupon keeps its number. With none open the counter already stands one past the last
    // coupon, so 43 goes back to 42. Only the cache changes; the file keeps its number.
    cacheCOO = FormataCOO(CupomAberto() ? numero : numero - 1);
    return true;
}

bool TZuvImp::ExisteCupomAberto()
{
    return CupomAberto();
}

void TZuvImp::RetornaArredondamento(QString& texto)
{
    texto = QStringLiteral("A");
}

void TZuvImp::RetornaArredondamentoPadrao(QString& texto)
{
    texto = QStringLiteral("A");
}

void TZuvImp::RetornaDataMovimento(QString& texto)
{
    texto = Relogio().Hoje().toString(QStringLiteral("dd/MM/yy"));
}

void TZuvImp::RetornaGrandeTotal(QString& texto)
{
    texto = QStringLiteral("0");
}

void TZuvImp::RetornaLinhasBranco(QString& texto)
{
    // A negative setting counts as zero lines.
    const int linhas = ParamsEcf() ? ParamsEcf()->Tef.ESPACOENTRELIN : 0;
    texto = QStringLiteral("\r\n").repeated(qMax(0, linhas));
}

bool TZuvImp::AbreCupom(const QString&)
{
    // Success without any check: the counter is not read again, so a repeated call does not use up
    // a second number.
    if (CupomAberto())
        return true;
    QString coo;
    if (!ConfereAberturaCupom(coo))
        return false;
    // The demonstration counter has already moved on to the coupon being opened.
    EscreveLog(QStringLiteral("Abriu o Cupom: ") + coo);
    return true;
}

bool TZuvImp::ConfereAberturaCupom(QString& coo)
{
    // The cash, identity and clock tests come before the cache is cleared, so a refusal here does
    // not spend a coupon number.
    if (!DmPdvFisc() || !DmPdvFisc()->VerificaCaixaAberto()) {
        ExibeMensagem(QStringLiteral("Caixa Não Aberto Para Este Usuário"), mtErro, mrOk, mbOk);
        return false;
    }
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // Forces a fresh read for this coupon. On the demonstration printer that read is what advances
    // the counter.
    cacheCOO.clear();
    cacheDataMovimento.clear();
    // Counted before the read, so the test below can tell whether the driver has already explained
    // a failure and avoid a second message.
    const int ditas = MensagensMostradas();
    RetornaCOO(coo);
    if (coo.isEmpty()) {
        // A read the printer refused has said why; one that came back empty says nothing.
        if (MensagensMostradas() == ditas)
            ExibeMensagem(QStringLiteral("A impressora não informou o número do último cupom (COO).\r"
                                         "O cupom não foi aberto."),
                          mtAlerta, mrOk, mbOk);
        return false;
    }
    // The number tested is the one this coupon will take: a printer that already counts the
    // next document names it, any other names its last one.
    const qint64 numeroDoCupom = cooContaProximoDocumento ? coo.toLongLong() : coo.toLongLong() + 1;
    {
        SecaoOcupada secao;
        // With a counter of "000042", a printer that counts the next document is tested for
        // 000042, any other for 000043. The block around this call keeps the busy token until the
        // query and its message are done.
        if (DmPdvFisc()->VerificaCupomGravado(FormataCOO(numeroDoCupom))) {
            ExibeMensagem(QStringLiteral("Cupom já existe no banco de dados!\rFavor incrementar o número do PDV no "
                                         "sistema de configurações."),
                          mtInformacao, mrOk, mbOk);
            return false;
        }
    }
    return true;
}

bool TZuvImp::GeraArquivoMFDData(const QDate&, const QDate&)
{
    // The unsupported operations from here on warn the operator and then answer false, null or
    // nothing. A model that has the function overrides the method.
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return false;
}

bool TZuvImp::GeraArquivoMFDCOO(int, const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return false;
}

bool TZuvImp::GeraEspelhoMFDData(const QString&, const QDate&, const QDate&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return false;
}

bool TZuvImp::GeraEspelhoMFDCOO(const QString&, const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return false;
}

std::unique_ptr<QStringList> TZuvImp::LeituraSimplificadaDataArquivo(const QDate&, const QDate&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return nullptr;
}

void TZuvImp::LeituraSimplificadaData(const QDate&, const QDate&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
}

std::unique_ptr<QStringList> TZuvImp::LeituraSimplificadaReducaoArquivo(const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return nullptr;
}

void TZuvImp::LeituraSimplificadaReducao(const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
}

std::unique_ptr<QStringList> TZuvImp::LeituraCompletaDataArquivo(const QDate&, const QDate&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return nullptr;
}

void TZuvImp::LeituraCompletaData(const QDate&, const QDate&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
}

std::unique_ptr<QStringList> TZuvImp::LeituraCompletaReducaoArquivo(const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
    return nullptr;
}

void TZuvImp::LeituraCompletaReducao(const QString&, const QString&)
{
    ExibeMensagem(msgNaoSuportada, mtAlerta, mrOk, mbOk);
}

// Shared routines.

void TZuvImp::IniciaVenda()
{
    cacheCOO.clear();
    cacheDataUltimaReducao.clear();
    cacheDataMovimento.clear();
    // The new record is built before the old one is replaced, so an exception from
    // TipoOperacaoVenda leaves the previous record in place.
    encerramento_ = std::make_unique<TEncerramento>(TipoOperacaoVenda());
    CarregaTotalizadores();
}

// Read for every sale (the back office may change it). A database that refuses even this read
// (a file the system will not let it write, a server gone) still lets the sale before it end:
// the new sale takes the type last read, so no closing record outlives its sale.
std::unique_ptr<TTipoOperacao> TZuvImp::TipoOperacaoVenda()
{
    if (!DmPdvFisc())
        return nullptr;
    try {
        std::unique_ptr<TTipoOperacao> tipo = DmPdvFisc()->BuscaTipoOperacao(ParamsEcf()->ParamEcf.CdOPerEcf);
        // Keeps a copy of its own, because the object returned goes to the closing record. A read
        // that finds no type clears the copy too, so an outdated type is not reused later.
        tipoVendaLido_ = tipo ? std::make_unique<TTipoOperacao>(*tipo) : nullptr;
        return tipo;
    } catch (const std::exception& e) {
        // With no earlier type to fall back on, the error goes on to the caller and the sale does
        // not start.
        if (!tipoVendaLido_)
            throw;
        EscreveLog(QStringLiteral("Tipo de operação da venda não lido; usado o último lido: ")
                   + QString::fromStdString(e.what()));
        return std::make_unique<TTipoOperacao>(*tipoVendaLido_);
    }
}

void TZuvImp::CarregaTotalizadores()
{
    LeTotalizadores();
    QString cro;
    // The answer is discarded; the call is virtual, so a driver's own CRO read takes place at this
    // point.
    RetornaCRO(cro);
}

void TZuvImp::LeTotalizadores()
{
    // The order must match TFormaPagtoEcf, since the enum value is the index for both the key and
    // formasPagto_.
    static const char* const chaves[fpQuantidade] = {"DINHEIRO",   "CHEQUE",      "CARTAO",          "CONVENIO",
                                                     "RECEBER",    "PREDATADO",   "TICKET",          "CREDITO",
                                                     "FINANCEIRA", "RECEBIMENTO", "FARMACIAPOPULAR", "CARTAFRETE"};
    const plataforma::WinIniFile ini(ArquivoIni());
    for (int i = 0; i < fpQuantidade; ++i) {
        const QString texto = ini.ReadString(QStringLiteral("TOTALIZADORES"), QLatin1String(chaves[i]));
        // "01-DINHEIRO" gives code "01" and name "DINHEIRO". The name starts at the fourth
        // character, so the split relies on a two-character code and one separator. The receipt
        // entry takes its first two characters whatever follows them.
        formasPagto_[i].codigo = i == fpRecebimento ? texto.left(2) : texto.section(QLatin1Char('-'), 0, 0);
        formasPagto_[i].nome = texto.mid(3, 100);
    }
}

// When no code matches, nome is left as the caller passed it, so callers should start with an
// empty text.
void TZuvImp::RetornaNomeTotalizador(const QString& codigo, QString& nome) const
{
    for (const auto& forma : formasPagto_)
        if (forma.codigo == codigo)
            nome = forma.nome;
}

void TZuvImp::PreparaRecebimento(const QString& codTotalizador, const QString& descTotalizador,
                                 const QString& codFormaPagto, const QString& nomeFormaPagto)
{
    // The values follow the field order of TDadosRecebimento; all four are QString, so a swapped
    // pair would still compile.
    recebimento = {codTotalizador, descTotalizador, codFormaPagto, nomeFormaPagto};
}

int TZuvImp::ExibeMensagem(const QString& texto, int tipo, int, int botoes)
{
    // Silence is tested first, so a message switched off is not held either, and 0 tells the
    // caller that no button was pressed.
    if (!ExibeMensagens)
        return 0;
    // Only messages whose single button is OK can be held, as their answer is known beforehand;
    // the default-button argument is not used.
    if (mensagensRetidas && botoes == mbOk) {
        mensagensRetidas->append({texto, tipo});
        return mrOk;
    }
    return MostraMensagem(texto, tipo, botoes);
}

// While more items wait behind the current one the checks were just made for the
// previous item, so they are skipped to keep a burst of items fast.
bool TZuvImp::ValidaImpressora()
{
    // The item index counts from 0: with 3 items, index 1 skips the checks (3 > 2) and index 2,
    // the last, runs them. Without a sale control the checks always run.
    if (ColProdutos() && ControleVenda() && ColProdutos()->NumeroItens() > ControleVenda()->GetIndiceItem() + 1)
        return true;
    return VerificaSerie() && VerificaDataHora() && Funcoes()->VerificaSerieGT();
}

// The management-report form of the linked vouchers, the closing screen's fallback when
// the vouchers themselves fail.
bool TZuvImp::ImprimeComprovantesGerencial(TColecaoCupom& comprovantes)
{
    QString coo;
    RetornaCOO(coo);
    QStringList linhas;
    for (const auto& cupom : comprovantes) {
        // Declared inside the loop, so a voucher with an unknown code prints a blank form instead
        // of the previous voucher's.
        QString formaPagto;
        RetornaNomeTotalizador(cupom->GetCodFormaPagto(), formaPagto);
        for (int via = 0; via < cupom->GetCopias(); ++via)
            linhas << QStringLiteral("Cupom: ") + coo << formaPagto
                   << FormataMascaraBr(QStringLiteral("0.00"), cupom->GetValor()) << cupom->GetLinhas()
                   << QStringLiteral(" ");
    }
    // The report goes through the sale control rather than straight to this printer; without one
    // the fallback fails.
    return ControleVenda() && ControleVenda()->ImprimeRelatorioGerencial(linhas);
}

void TZuvImp::CarregaDllScanner()
{
    if (bibliotecaScanner_)
        return;
    try {
        // A local owner holds the library until all three names are bound. If that fails, the
        // member stays empty and a later call tries again. Once stored, the library must live as
        // long as the bound pointers are used.
        auto biblioteca = std::make_unique<plataforma::Biblioteca>(QStringLiteral("SCSWEDA.DLL"));
        biblioteca->Vincula({{"SW_AbrePortaScanner", SW_AbrePortaScanner},
                             {"SW_FechaPortaScanner", SW_FechaPortaScanner},
                             {"SW_HabilitaScanner", SW_HabilitaScanner}});
        bibliotecaScanner_ = std::move(biblioteca);
    } catch (const plataforma::ErroBiblioteca&) {
        // Nothing is shown here: the text travels in the exception, and the caller has to catch
        // it.
        throw std::runtime_error(
            QStringLiteral(
                "Não foi possível carregar a biblioteca SCSWEDA.DLL!\rO ECF pode não funcionar corretamente.")
                .toStdString());
    }
}

QDate TZuvImp::DataMovimento()
{
    QString texto;
    RetornaDataMovimento(texto);
    try {
        // Reads back the day, month and two-digit year that RetornaDataMovimento writes; a text
        // that does not convert falls back to today.
        return LeDataBr(texto);
    } catch (const ErroConversao&) {
        return Relogio().Hoje();
    }
}

TFormasPagtoConvenio TZuvImp::FormasPagtoConvenio() const
{
    const TParamsEcf& p = *ParamsEcf();
    TFormasPagtoConvenio formas;
    formas.UsarNomeAdmNaFormaPagto = p.ParamEcf.UsarNomeAdmNaFormaPagto;
    formas.ConvenioFarmPopImp = p.ParaCad.ConvenioFarmPopImp;
    formas.ConvenioFarmacia = p.ParaCad.ConvenioFarmacia;
    // Codes and names come from what LeTotalizadores stored, so before CarregaTotalizadores has
    // run they are empty.
    formas.DescFarmaciaPopular = formasPagto_[fpFarmaciaPopular].nome;
    formas.CodFarmaciaPopular = formasPagto_[fpFarmaciaPopular].codigo;
    formas.DescConvenio = formasPagto_[fpConvenio].nome;
    formas.CodConvenio = formasPagto_[fpConvenio].codigo;
    return formas;
}
