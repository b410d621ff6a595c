/*
 * Holds the ground common to TEF clients: a guard that admits one operation at a time, the display
 * of messages, and operations that simply answer false. A message goes either to a box that waits
 * for the operator or to a timed window made by an installed function, which clients share. The
 * window calls back into its client, so it must not outlive it.
 */
#include "core/interfaces/ClassTef.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"

#include <utility>

namespace {

constexpr int kIntervaloJanelaMs = 5000;

// A function-local static is built on first use, so the opener can be installed whatever the order
// of static initialisation.
AbreJanelaMensagemTef& Abertura()
{
    static AbreJanelaMensagemTef abre;
    return abre;
}

// "Documento" is left out for a document number that reads as zero ("000000").
bool DocumentoInformado(const QString& documento)
{
    if (documento.isEmpty())
        return false;
    bool ok = false;
    // A number that does not convert still counts as informed: "12A" is shown, "000000" is not.
    const qint64 numero = documento.trimmed().toLongLong(&ok);
    return !ok || numero != 0;
}

} // namespace

AbreJanelaMensagemTef DefineAberturaJanelaMensagemTef(AbreJanelaMensagemTef abre)
{
    // The previous opener is handed back so that a caller can restore it later.
    AbreJanelaMensagemTef anterior = std::move(Abertura());
    Abertura() = std::move(abre);
    return anterior;
}

TTef::TTef() = default;

// The window's timer calls back into this client, so the window goes first.
TTef::~TTef()
{
    janela_.reset();
}

// livre_ is read from the flag before the body sets it, so the first guard takes the flag and a
// nested one finds it taken and only logs the refusal.
TTef::TOperacaoTef::TOperacaoTef(TTef& tef, const char* operacao) : tef_(tef), livre_(!tef.emOperacao_)
{
    if (livre_)
        tef_.emOperacao_ = true;
    else
        EscreveLog(QStringLiteral("TEF: ") + QString::fromUtf8(operacao)
                   + QStringLiteral(" recusada: outra operação TEF está em andamento."));
}

// Only the guard that took the flag clears it; a refused one going out of scope must leave the
// running operation marked.
TTef::TOperacaoTef::~TOperacaoTef()
{
    if (livre_)
        tef_.emOperacao_ = false;
}

int TTef::ExibeMensagem(const QString& texto, int tipo, int botoes)
{
    return MostraMensagem(texto, tipo, botoes);
}

qint64 TTef::ArredondaInteiro(double valor)
{
    // Dividing first cancels the conversion to cents: 1234 goes in as 12.34, so the whole number
    // gets the same rounding as money.
    return EmCentavos(valor / 100.0);
}

// An empty text (a wait the operator gave up) would be an empty box to acknowledge.
void TTef::MostraMensagemTef(const QString& texto, const QString& operacao, bool modal)
{
    if (texto.isEmpty())
        return;
    const bool ncn = operacao == QLatin1String("NCN");
    // The box serves while there is no receipt text, when the caller asks for a modal message, or
    // when no opener is installed.
    if (Comprovante.isEmpty() || modal || !Abertura()) {
        QString mensagem = texto;
        if (ncn) {
            if (!NomeRede.isEmpty())
                mensagem += QStringLiteral("\rRede: ") + NomeRede;
            if (DocumentoInformado(NumeroDocumento))
                mensagem += QStringLiteral("\rDocumento: ") + NumeroDocumento;
            if (Valor > 0)
                mensagem += QStringLiteral("\rValor: ") + FormataMascaraBr(QStringLiteral("#0.00"), Valor);
            // The exchange empties the notice as it is added, so a later message does not repeat
            // it.
            if (!avisoDesfeita_.isEmpty())
                mensagem += u'\r' + std::exchange(avisoDesfeita_, QString());
        }
        ExibeMensagem(mensagem, mtInformacao, mbOk);
        return;
    }
    // The four slots have fixed meanings: text, network, document, amount. A missing detail leaves
    // its slot empty and does not shift the others.
    QStringList rotulos{QStringLiteral("    ") + texto, QString(), QString(), QString()};
    if (ncn) {
        if (!NomeRede.isEmpty())
            rotulos[1] = QStringLiteral("    Rede: ") + NomeRede;
        if (DocumentoInformado(NumeroDocumento))
            rotulos[2] = QStringLiteral("    Documento: ") + NumeroDocumento;
        if (Valor > 0)
            rotulos[3] = QStringLiteral("    Valor: ") + FormataMascaraBr(QStringLiteral("#0.00"), Valor);
    }
    // The old window goes before the new one is made, so its timer cannot fire and close the
    // newcomer.
    janela_.reset();
    MensagemAberta = true;
    janela_ = Abertura()(rotulos, kIntervaloJanelaMs, [this] { FechaMensagemTef(); });
}

void TTef::FechaMensagemTef()
{
    MensagemAberta = false;
    janela_.reset();
}

// From here down the operations ignore their arguments and return at once, with nothing sent,
// shown or changed.
bool TTef::GerenciadorAtivo(int)
{
    return false;
}

bool TTef::TransacaoPendente()
{
    return false;
}

bool TTef::ConfirmaTransacaoTef(int)
{
    return false;
}

bool TTef::NaoConfirmaTransacaoTef(int)
{
    return false;
}

bool TTef::ModuloAdministrativoTef(int, const QString&)
{
    return false;
}

bool TTef::ConsultaChequeTef(int, const QString&, const QString&, double, const QString&, const QString&, const QDate&,
                             const QString&, const QString&, const QString&, const QString&, const QString&,
                             const QString&, const QString&)
{
    return false;
}

bool TTef::ExecutaTransacaoTef(int, const QString&, const QString&, double)
{
    return false;
}

// An empty text means there is no reason to show for the missing manager.
QString TTef::MotivoSemGerenciador(int) const
{
    return {};
}

bool TTef::CancelaTransacaoTef(int, const QString&, double, const QString&, const QString&, const QDate&,
                               const QString&)
{
    return false;
}

bool TTef::RecargaCelularTef()
{
    return false;
}

bool TTef::PagamentosDiversosTef(int, const QString&)
{
    return false;
}
