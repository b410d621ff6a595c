// TUrano outside the fiscal coupon: linked vouchers, the TEF receipt and the management
// report, the X and Z, the authentication, the daylight-saving switch, the fiscal-memory
// readings, the cash documents and the non-fiscal receipt.
#include "devices/urano/classUrano.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/TotalizadorCaixa.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/urano/FuncoesUrano.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

namespace {

// EstadoImpressora's answers inside a management report and inside a linked voucher.
constexpr int kEmRelatorio = 126;
constexpr int kEmVinculado = 127;

// An empty line would end the library's text; it prints as one blank.
QByteArray Linha(const QString& linha)
{
    return B(linha.isEmpty() ? QStringLiteral(" ") : linha);
}

} // namespace

bool TUrano::Ocioso()
{
    const std::optional<int> codigo = urano_->EstadoImpressora();
    return codigo && Sucesso(*codigo);
}

bool TUrano::FechaDocumento()
{
    return ConcluiComando(
        urano_->FechaCupom(Operador().constData()), [this] { return Ocioso(); }, QStringLiteral("Documento encerrado"));
}

bool TUrano::AbreVinculado()
{
    return ComandoNaoFiscal([this] { return urano_->EmiteVinculado("000000", "01"); },
                            QStringLiteral("Comprovante vinculado aberto"));
}

TVinculado TUrano::Vinculado()
{
    TComandosVinculado c;
    c.abre = [this](const QString&, const QString&, const QString&) { return AbreVinculado(); };
    c.linha = [this](const QString& linha) { return TrataRetorno(urano_->LinhasLivres(Linha(linha).constData())); };
    // Each voucher is ended and checked: one left open makes the printer refuse the next.
    c.fecha = [this] { return FechaDocumento(); };
    TVinculado vinculado(std::move(c), dorme_);
    vinculado.pausaLinhaMs = 0;
    return vinculado;
}

bool TUrano::ImprimeVinculadoCartoes(TColCartoes& cartoes)
{
    const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
    for (const auto& cartao : cartoes) {
        QStringList linhas = cartao->GetLinhasComprovante();
        const bool ok = Vinculado().Imprime(QString(), QString(), QString(), linhas, vias);
        cartao->SetLinhasComprovante(linhas);
        if (!ok)
            return false;
    }
    return true;
}

bool TUrano::ImprimeVinculadoCheques(TColCheques& cheques)
{
    const TViasVinculado vias = ViasTef(ParamsEcf()->Tef);
    for (const auto& cheque : cheques) {
        QStringList linhas = cheque->GetLinhasConsulta();
        const bool ok = Vinculado().Imprime(QString(), QString(), QString(), linhas, vias);
        cheque->SetLinhasConsulta(linhas);
        if (!ok)
            return false;
    }
    return true;
}

bool TUrano::ImprimeVinculadoReceber(const QStringList& linhasParcelas)
{
    if (!AbreVinculado())
        return false;
    for (const QString& linha : linhasParcelas) {
        if (!TrataRetorno(urano_->LinhasLivres(Linha(linha).constData()))) {
            (void)TrataRetorno(urano_->FinalizaRelatorio(Operador().constData()));
            return false;
        }
    }
    return FechaDocumento();
}

bool TUrano::ImprimeVinculadoRecebimento(const TDadosRecebimento&, const QStringList& linhas)
{
    QString quebradas;
    Funcoes()->QuebraLinhas(linhas.join(QStringLiteral("\r\n")), NumeroColunas, quebradas);
    QStringList texto = quebradas.split(QStringLiteral("\r\n"));
    if (!AbreVinculado())
        return false;
    return Vinculado().ImprimeViasEFecha(texto, ViasRecibo(ParamsEcf()->ParamEcf.NumeroViasRecibo));
}

bool TUrano::ImprimeComprovanteTef(const QStringList& linhas)
{
    QString brancos;
    RetornaLinhasBranco(brancos);
    const QStringList relatorio = ViasComprovanteTef(linhas, ParamsEcf()->Tef.NUMEROVIAS, brancos);
    if (!ValidaImpressora())
        return false;
    // Ends a document a failure left open; with none open the printer's refusal is expected.
    {
        TMensagensDesligadas silencio(*this);
        (void)urano_->FechaCupom(Operador().constData());
    }
    return ImprimeRelatorioGerencial(relatorio);
}

bool TUrano::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    QCoreApplication::processEvents();
    if (!ComandoNaoFiscal([this] { return urano_->Relatorio_XZ("2"); }, QStringLiteral("Relatório gerencial aberto")))
        return false;
    for (const QString& linha : linhas) {
        if (!TrataRetorno(urano_->LinhasLivres(Linha(linha).constData()))) {
            (void)TrataRetorno(urano_->FinalizaRelatorio(Operador().constData()));
            return false;
        }
    }
    return ConcluiComando(
        urano_->FinalizaRelatorio(Operador().constData()), [this] { return Ocioso(); },
        QStringLiteral("Relatório gerencial encerrado"));
}

bool TUrano::LeituraX()
{
    return ComandoNaoFiscal([this] { return urano_->Relatorio_XZ("0"); }, QStringLiteral("Leitura X emitida"));
}

bool TUrano::ReducaoZ()
{
    return ComandoNaoFiscal([this] { return urano_->Relatorio_XZ("1"); }, QStringLiteral("Redução Z emitida"));
}

bool TUrano::Autentica(double)
{
    return TrataRetorno(urano_->Autentica());
}

bool TUrano::AlternaHorarioVerao()
{
    // The system's time zone switches the computer's clock, as Windows does unless told not to.
    const QDateTime agora = Relogio().Agora();
    return TrataRetorno(urano_->ProgramaRelogio("1", B(agora.toString(QStringLiteral("ddMMyy"))).constData(),
                                                B(agora.toString(QStringLiteral("HHmmss"))).constData()));
}

std::unique_ptr<QStringList> TUrano::LeituraMF(const QString& tipo, const QString& inicio, const QString& fim,
                                               bool paraArquivo)
{
    auto lista = std::make_unique<QStringList>();
    const QString arquivo = plataforma::CaminhoBase(QStringLiteral("RETORNO.TXT"));
    if (!paraArquivo) {
        (void)TrataRetorno(urano_->LeituraMF(B(tipo).constData(), B(inicio).constData(), B(fim).constData(), nullptr));
        return lista;
    }
    if (!TrataRetorno(
            urano_->LeituraMF(B(tipo).constData(), B(inicio).constData(), B(fim).constData(), B(arquivo).constData())))
        return lista;
    QFile retorno(arquivo);
    if (!retorno.open(QIODevice::ReadOnly)) {
        ExibeMensagem(QStringLiteral("Não foi possível ler o arquivo ") + arquivo + u'.', mtErro, mrOk, mbOk);
        return lista;
    }
    QString texto = plataforma::DeCp1252(retorno.readAll());
    retorno.close();
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    *lista = texto.split(u'\n');
    ExibeMensagem(QStringLiteral("Arquivo gerado com sucesso."), mtInformacao, mrOk, mbOk);
    QFile::remove(arquivo);
    QCoreApplication::processEvents();
    return lista;
}

std::unique_ptr<QStringList> TUrano::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                 const QString& reducaoFinal, bool paraArquivo)
{
    return LeituraMF(paraArquivo ? QStringLiteral("3") : QStringLiteral("1"), reducaoInicial, reducaoFinal,
                     paraArquivo);
}

std::unique_ptr<QStringList> TUrano::LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                              const QDate& dataFinal)
{
    const QString formato = QStringLiteral("ddMMyy");
    return LeituraMF(paraArquivo ? QStringLiteral("2") : QStringLiteral("0"), dataInicial.toString(formato),
                     dataFinal.toString(formato), paraArquivo);
}

namespace {

// Read from the file at each call: the totalizer may be programmed while the till runs.
QString TotalizadorCaixa(const QString& chave)
{
    const plataforma::WinIniFile ini(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")));
    return ini.ReadString(QStringLiteral("TOTALIZADORES"), chave);
}

} // namespace

bool TUrano::DocumentoCaixa(const QString& chave, double valor)
{
    const QString totalizador = TotalizadorCaixa(chave);
    const QByteArray centavos = B(TextoEscaladoDriver(valor, 2));
    if (!TrataRetorno(urano_->EmiteNaoVinculado(B(totalizador.left(2)).constData(), B(totalizador.mid(3)).constData(),
                                                centavos.constData())))
        return false;
    const TParFormaPagto& dinheiro = FormaPagto(fpDinheiro);
    if (!TrataRetorno(urano_->Pagamento(B(dinheiro.codigo).constData(), B(dinheiro.nome).constData(),
                                        centavos.constData(), "0"))) {
        // Not left inside a document the till cannot finish.
        (void)urano_->CancelaVenda(Operador().constData());
        return false;
    }
    return FechaNaoFiscal(QStringLiteral("Documento ") + chave + QStringLiteral(" emitido"));
}

// The document prints as it closes: one whose close the printer refused holds nothing yet,
// and is cancelled rather than left open, which would refuse every coupon and document.
bool TUrano::FechaNaoFiscal(const QString& passo)
{
    if (ComandoNaoFiscal([this] { return urano_->FechaCupom(Operador().constData()); }, passo))
        return true;
    TMensagensDesligadas silencio(*this);
    (void)urano_->CancelaVenda(Operador().constData());
    return false;
}

// The printer tells a voucher or report open by its state, and ends either with the same
// command. A non-fiscal receipt is never left open: it is cancelled where it fails.
bool TUrano::FechaComprovantesPendentes()
{
    TMensagensDesligadas silencio(*this);
    const auto aberto = [this] {
        const std::optional<int> codigo = urano_->EstadoImpressora();
        return codigo && (*codigo == kEmRelatorio || *codigo == kEmVinculado);
    };
    if (!aberto())
        return true;
    (void)urano_->FinalizaRelatorio(Operador().constData());
    return !aberto();
}

// The document is paid in cash whatever its totaliser; the printer's own withdrawal and
// supply do not count that payment.
bool TUrano::CaixaPagoEmDinheiro(const QString& chave)
{
    return TotalizadorCaixaNumerado(TotalizadorCaixa(chave));
}

bool TUrano::Sangria(double valor)
{
    return DocumentoCaixa(QStringLiteral("SANGRIA"), valor);
}

bool TUrano::Suprimento(double valor)
{
    return DocumentoCaixa(QStringLiteral("SUPRIMENTO"), valor);
}

bool TUrano::AberturaDia(double valor)
{
    return Suprimento(valor);
}

bool TUrano::EmiteRecebimento(const TDadosRecebimento& dados, double valor)
{
    if (!Encerramento())
        return false;
    TEncerramento& enc = *Encerramento();
    // The amount becomes the cash payment only when nothing else pays it: a settlement paid
    // partly by card keeps its payments as they stand, so nothing is paid twice.
    const double outros = enc.GetVlrCheque() + enc.GetVlrReceber() + enc.GetVlrConvenio() + enc.GetVlrTicket()
                          + enc.GetVlrChPreDatado() + enc.GetVlrCredito() + enc.GetVlrFinanceira() + enc.GetVlrCartao();
    if (outros <= 0)
        enc.SetVlrDinheiro(valor);
    if (!TrataRetorno(urano_->EmiteNaoVinculado(B(dados.codTotalizador).constData(),
                                                B(dados.nomeFormaPagto).constData(),
                                                B(TextoEscaladoDriver(valor, 2)).constData())))
        return false;
    if (!EfetuaPagamentos(false)) {
        (void)urano_->CancelaVenda(Operador().constData());
        return false;
    }
    return FechaNaoFiscal(QStringLiteral("Recebimento emitido"));
}
