// INI scrambling, the grand-total store and its check, and the fiscal-files folder.
#include "core/config/classFuncoesVorpane.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/GTItensEnviados.h"
#include "core/config/IBancoFuncoes.h"
#include "core/config/IControleVenda.h"
#include "core/config/IImpressoraFuncoes.h"
#include "core/config/Mensagem.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

const QString kIniImpressora = QStringLiteral("VorpaneECFImp.Ini");
const QString kSecaoImpressora = QStringLiteral("IMPRESSORA");
const QString kSuporte = QStringLiteral("\n\rFavor entrar em contato com o suporte da ZUV.");

// The check ends by showing "Caixa Livre!", which is true only with no coupon open: run
// before an item or the closing of an open coupon, it leaves the sale's own status (a
// closing the printer then refused must not read as a free till).
void StatusAposVerificacao()
{
    if (!ControleVenda() || !ControleVenda()->GetCupomAberto())
        MensagemStatus(0);
}

// The check's refusals after the serial was read also reset the status line.
bool Alerta(const QString& texto)
{
    MostraMensagem(texto, mtAlerta, mbOk);
    StatusAposVerificacao();
    return false;
}

// A driver answers an empty text when the printer did not reply; only the demonstration
// printer has no serial and no total of its own. Compared as they are, a printer that went
// silent mid-sale would read as another printer put in its place.
bool NaoRespondeu(const QString& lido, const QString& marca)
{
    return lido.trimmed().isEmpty() && marca != QStringLiteral("DEMONSTRAÇÃO");
}

bool AlertaSemResposta(const QString& pedido)
{
    return Alerta(QStringLiteral("A impressora fiscal não respondeu ao pedido %1.\r"
                                 "Verifique se ela está ligada e conectada ao computador e tente de novo.")
                      .arg(pedido));
}

// Printers give the grand total as bare digits with two implied decimals; others as a
// Brazilian number.
bool LeGrandeTotal(const QString& texto, double& valor)
{
    const QString t = texto.trimmed();
    if (!t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return TentaLeDecimaisImplicitos(t, 2, valor);
    return TentaLeNumeroBr(t, valor);
}

// Items reach the printer's grand total before the till stores it: a run that ended between
// the two leaves the printer ahead by items of the coupon still open. The printer adds their
// gross amounts, so the bound is what the till noted it sent since the stored total, or the
// open coupon's subtotal (net of discounts) when that is more. Accepting that lets the
// start-up cancel the coupon; anything else stays refused.
bool ExplicadoPeloCupomAberto(const TFuncoesVorpane& funcoes, IImpressoraFuncoes& impressora,
                              const std::optional<QString>& guardado, const QString& grandeTotal)
{
    double valorGuardado = 0.0, valorImpressora = 0.0;
    if (!guardado || !LeGrandeTotal(*guardado, valorGuardado) || !LeGrandeTotal(grandeTotal, valorImpressora))
        return false;
    const qint64 diferenca = EmCentavos(valorImpressora) - EmCentavos(valorGuardado);
    if (diferenca <= 0)
        return false;
    return diferenca <= CentavosEnviadosDesde(funcoes, *guardado)
           || diferenca <= EmCentavos(impressora.SubtotalCupomAberto());
}

} // namespace

QString TFuncoesVorpane::CodificaIni(const QString& texto, int n) const
{
    // Short values are scrambled over a blank-filled text, so positions past the end
    // come out as blanks.
    QString t = n < 10 ? texto.leftJustified(11, QLatin1Char(' ')) : texto;
    const QByteArray bytes = plataforma::ParaCp1252(t.leftJustified(n, QLatin1Char(' '), true));
    QString codificado;
    for (qsizetype i = bytes.size(); i-- > 0;)
        codificado += QString::number(static_cast<uchar>(bytes[i])).rightJustified(3, QLatin1Char('0'));
    return codificado;
}

QString TFuncoesVorpane::DecodificaIni(const QString& codificado, int n) const
{
    QByteArray bytes;
    for (int i = 1; i <= n; ++i) {
        const QString grupo = codificado.mid(3 * (n - i), 3);
        bool ok = false;
        const int codigo = grupo.toInt(&ok);
        // The value is a secret (a password or the grand total): never in the message.
        if (!ok || grupo.size() != 3 || !VerificaNumerico(grupo) || codigo > 255)
            throw ErroConversao("Valor codificado inválido no arquivo de configuração.");
        bytes += static_cast<char>(codigo);
    }
    return plataforma::DeCp1252(bytes);
}

int TFuncoesVorpane::CodigoCaractere(const QString& texto) const
{
    return texto.isEmpty() ? 0 : static_cast<uchar>(plataforma::ParaCp1252(texto.left(1)).at(0));
}

std::optional<QString> TFuncoesVorpane::DecodificaGuardado(const QString& guardado) const
{
    try {
        return DecodificaIni(guardado, static_cast<int>(guardado.size() / 3));
    } catch (const ErroConversao&) {
        return std::nullopt;
    }
}

void TFuncoesVorpane::GravaGrandeTotal(const QString& grandeTotal) const
{
    const QString caminho = plataforma::CaminhoBase(kIniEcf);
    plataforma::WinIniFile(caminho).WriteString(kSecaoLocal, kGrandeTotal,
                                                CodificaIni(grandeTotal, static_cast<int>(grandeTotal.size())));
    // The next start refuses the till when the stored total differs from the printer's, so
    // a write that another program undid or mangled must be reported now, not then.
    const QString lido = plataforma::WinIniFile(caminho).ReadString(kSecaoLocal, kGrandeTotal);
    if (DecodificaGuardado(lido) != grandeTotal)
        throw plataforma::ErroIni(
            QStringLiteral("O grande total gravado em \"%1\" não foi lido de volta.").arg(caminho).toStdString());
}

void TFuncoesVorpane::GravaGT() const
{
    QString grandeTotal;
    Impressora().RetornaGrandeTotal(grandeTotal);
    GravaGrandeTotal(grandeTotal);
}

std::optional<QString> TFuncoesVorpane::LeGTGuardado() const
{
    const QString guardado =
        plataforma::WinIniFile(plataforma::CaminhoBase(kIniEcf)).ReadString(kSecaoLocal, kGrandeTotal);
    if (guardado.isEmpty())
        return std::nullopt;
    return DecodificaGuardado(guardado);
}

bool TFuncoesVorpane::VerificaSerieGT() const
{
    const TParamsFuncoes params = Params();
    // The serial is read where the settings read it: the printer's own INI when present.
    const QString iniImpressora = plataforma::CaminhoBase(kIniImpressora);
    const QString arquivoSerie = QFileInfo::exists(iniImpressora) ? iniImpressora : plataforma::CaminhoBase(kIniEcf);
    const QString serieGuardada =
        plataforma::WinIniFile(arquivoSerie).ReadString(kSecaoImpressora, QStringLiteral("SERIAL"));
    if (serieGuardada.isEmpty() && params.MARCA != QStringLiteral("DEMONSTRAÇÃO")) {
        MostraMensagem(
            QStringLiteral("A operação não será realizada pois o número de série não está salvo em arquivo!"), mtAlerta,
            mbOk);
        return false;
    }

    IImpressoraFuncoes& impressora = Impressora();
    QString serie;
    impressora.RetornaNumeroSerie(serie);
    if (NaoRespondeu(serie, params.MARCA))
        return AlertaSemResposta(QStringLiteral("do seu número de série"));
    if (DecodificaGuardado(serieGuardada) != serie)
        return Alerta(QStringLiteral("O número de série do arquivo está diferente da impressora!") + kSuporte);

    const QString caminhoIni = plataforma::CaminhoBase(kIniEcf);
    const QString gtGuardado = plataforma::WinIniFile(caminhoIni).ReadString(kSecaoLocal, kGrandeTotal);
    QString grandeTotal;
    impressora.RetornaGrandeTotal(grandeTotal);
    if (NaoRespondeu(grandeTotal, params.MARCA))
        return AlertaSemResposta(QStringLiteral("do seu grande total"));
    if (DecodificaGuardado(gtGuardado) == grandeTotal) {
        StatusAposVerificacao();
        return true;
    }

    if (ExplicadoPeloCupomAberto(*this, impressora, DecodificaGuardado(gtGuardado), grandeTotal)) {
        StatusAposVerificacao();
        return true;
    }

    // A different grand total is accepted when the printer's last Z reduction is the one
    // stored in the database: counters equal and the day's gross sale to the cent.
    const auto reducao = impressora.RetornaDadosReducaoZ();
    if (reducao) {
        const double soma = reducao->Aliquotas.Total() + reducao->Cancelamentos + reducao->Descontos;
        const auto gravada = Banco().BuscaUltimaReducaoZ(params.CODEMPRESA, reducao->NumeroEcf, reducao->NumeroSerie);
        if (gravada && gravada->CRO == reducao->CRO && gravada->CRZ == reducao->CRZ
            && EmCentavos(gravada->VendaBrutaDiaria) == EmCentavos(soma)) {
            if (QFileInfo::exists(caminhoIni))
                GravaGrandeTotal(grandeTotal);
            StatusAposVerificacao();
            return true;
        }
    }
    return Alerta(QStringLiteral("O valor grande total do arquivo está diferente na impressora!") + kSuporte);
}

QString TFuncoesVorpane::PastaArquivosFiscais() const
{
    const QString pasta = plataforma::CaminhoBase(QStringLiteral("Arquivos Fiscais"));
    if (!QDir().mkpath(pasta))
        throw std::runtime_error(("Não foi possível criar a pasta " + pasta).toStdString());
    return pasta + QLatin1Char('/');
}
