// The Bematech coupon: opening, items and cancellations.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/ItemRegistrado.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

// A coupon the point-of-sale control already holds open counts as success, and nothing is sent to
// the printer.
bool TBematech::AbreCupom(const QString& cpfCnpjConsumidor)
{
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString anterior;
    if (!ConfereAberturaCupom(anterior))
        return false;
    // The cached COO belongs to the previous coupon. It goes before the command, so even an
    // opening that fails or loses its reply cannot leave the old number behind.
    cacheCOO.clear();
    QString identificacao = cpfCnpjConsumidor;
    const TEncerramento* enc = Encerramento();
    // The client's CGC/CPF replaces the one passed in only if the closing has a DAV code and a
    // client and usacat52 is off; otherwise the caller's stands.
    if (enc && !enc->GetCodDav().isEmpty() && !ParamsEcf()->ParamEcf.usacat52 && enc->GetCliente())
        identificacao = enc->GetCliente()->GetCGCCPF();
    if (!ComandoComStatus(EnviaAberturaCupom(B(identificacao))))
        return false;
    return ConfirmaCupomAberto(*this);
}

std::optional<int> TBematech::EnviaAberturaCupom(const QByteArray& identificacao)
{
    return Bemafi().AbreCupom(identificacao.constData());
}

std::optional<int> TBematech::EnviaCancelamentoCupom()
{
    return Bemafi().CancelaCupom();
}

// The first case that fits wins: grade, serial, lots, then a description of 30 characters or more
// on its own. With none of the others, 32 characters are returned whole and 29 give an empty text,
// which tells VendeItem to send no extension. With descricaoLongaPrimeiro, a description over 37
// characters takes the first case even without a grade, so its serial and lots are left out.
QString TBematech::MontaDescricaoAdicional(const TProduto& item, bool descricaoLongaPrimeiro)
{
    const QString d = item.GetDescricao();
    // Cut or padded to exactly 37 characters, so what is appended starts at the same column for
    // every item.
    const QString d37 = d.left(37).leftJustified(37, u' ');
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    if ((descricaoLongaPrimeiro && d.size() > 37) || !item.GetDescGrade().isEmpty())
        return d37 + u' ' + item.GetDescGrade();
    if (!serie.isEmpty())
        return d37 + QStringLiteral(" Serial:") + serie;
    if (!lotes.isEmpty())
        return d37 + u' ' + lotes;
    if (d.size() >= 30)
        return d;
    return {};
}

TParametrosItemBematech TBematech::MontaParametrosItem(const TProduto& item) const
{
    return ParametrosItemEcf(item, ParamsEcf()->ParamEcf.ImprimeReferencia);
}

// The longer description and the unit go out before the item command they apply to. Their results
// are ignored: the item's own code alone decides whether the sale succeeded.
bool TBematech::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    const QString adicional = MontaDescricaoAdicional(*item);
    if (!adicional.isEmpty())
        (void)Bemafi().AumentaDescricaoItem(B(adicional).constData());
    (void)Bemafi().UsaUnidadeMedida(B(item->GetUnidadeSaida().left(2)).constData());
    const TParametrosItemBematech p = MontaParametrosItem(*item);
    return ConcluiItem(EnviaItem(p), p.codigo);
}

std::optional<int> TBematech::EnviaItem(const TParametrosItemBematech& p)
{
    return Bemafi().VendeItem(B(p.codigo).constData(), B(p.descricao).constData(), B(p.aliquota).constData(),
                              B(p.tipoQuantidade).constData(), B(p.quantidade).constData(), p.casas,
                              B(p.preco).constData(), B(p.tipoDesconto).constData(), B(p.desconto).constData());
}

// When the reply was lost, the grand total decides. An item the printer did register is reported
// as sold, since a refusal here would invite sending it a second time. The log reads *codigo, so
// RespostaPerdida must hold only for a code that has a value.
bool TBematech::ConcluiItem(std::optional<int> codigo, const QString& codigoItem)
{
    if (RespostaPerdida(codigo) && ItemRegistrado()) {
        EscreveLog(QStringLiteral("Item ") + codigoItem
                   + QStringLiteral(" registrado pela impressora apesar da resposta perdida (código %1)").arg(*codigo));
        return true;
    }
    return ComandoComStatus(codigo);
}

// Compares the grand total saved by Funcoes() with the one read now. The flag passed beside the
// text marks a failed reading, which must not be taken for a total.
bool TBematech::ItemRegistrado()
{
    QString atual;
    {
        // The inner block confines the silence to this one query; messages are back on once it
        // closes.
        TMensagensDesligadas silencio(*this);
        RetornaGrandeTotal(atual); // empty when the query failed
    }
    return ::ItemRegistrado(Funcoes()->LeGTGuardado(), {!atual.isEmpty(), atual});
}

bool TBematech::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // The item number is padded to three digits: 7 goes as "007".
    const QString numero = QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'));
    return ComandoComStatus(Bemafi().CancelaItemGenerico(B(numero).constData()));
}

bool TBematech::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    cacheCOO.clear();
    if (!ComandoComStatus(EnviaCancelamentoCupom()))
        return false;
    // Forgotten only once the cancellation is confirmed: after a refusal the coupon may still be
    // closed, and FechaCupom needs to know which steps were already taken.
    fechamento_ = {};
    return true;
}
