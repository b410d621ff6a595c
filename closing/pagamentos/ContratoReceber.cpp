/*
 * Turns the first row of a terms list into a contract and the contract into a due date with its
 * display text. ContratoDaLista decides whether there is a contract at all, and its result feeds
 * CalculaVencimentoContrato, which picks one of three date routines of the data module. Nothing is
 * kept between the two calls.
 */
#include "closing/pagamentos/ContratoReceber.h"

#include "closing/kit/CampoModelo.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"

namespace {

QVariant Campo(const QAbstractItemModel& lista, const char* nome)
{
    // A missing column gives a null value instead of an error, so an absent number reads as 0 and
    // an absent text as empty.
    const int coluna = ColunaDoCampo(lista, QLatin1String(nome));
    return coluna < 0 ? QVariant() : lista.index(0, coluna).data();
}

} // namespace

std::optional<ContratoReceber> ContratoDaLista(QAbstractItemModel& lista)
{
    if (lista.rowCount() == 0)
        return std::nullopt;
    const QVariant tipo = Campo(lista, "tipopagto");
    // A list without a tipopagto column also ends here, since its value is null.
    if (tipo.isNull() || tipo.toInt() == 1)
        return std::nullopt;
    ContratoReceber c;
    c.tipoPagto = tipo.toInt();
    c.descricao = Campo(lista, "descricao").toString();
    c.diaVenc = Campo(lista, "diavenc").toInt();
    c.carencia = Campo(lista, "carencia").toInt();
    c.diaSemanal = Campo(lista, "diasemanal").toInt();
    c.quinzenal = Campo(lista, "pagtoquinzenal").toString().trimmed() == QLatin1String("S");
    return c;
}

VencimentoContrato CalculaVencimentoContrato(const ContratoReceber& contrato, const QDate& hoje)
{
    VencimentoContrato v;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // Type 2 wins over the fortnightly flag and counts from diaSemanal; every other type counts
    // from diaVenc.
    if (contrato.tipoPagto == 2) {
        v.semanal = true;
        v.data = DmPdvFisc()->CalculaVencimentoSemanal(contrato.diaSemanal, contrato.carencia, hoje);
        v.texto = QStringLiteral("Pagamento semanal:  ") + contrato.descricao + QStringLiteral(" (")
                  + v.data.toString(formato) + QLatin1Char(')');
    } else if (contrato.quinzenal) {
        v.data = DmPdvFisc()->CalculaVencimentoQuinzenal(contrato.diaVenc, contrato.carencia, hoje);
        v.texto = QStringLiteral("Pagamento fixo quinzenal: ") + v.data.toString(formato);
    } else {
        v.data = DmPdvFisc()->CalculaVencimentoMensal(contrato.diaVenc, contrato.carencia, hoje);
        v.texto = QStringLiteral("Pagamento fixo mensal: ") + v.data.toString(formato);
    }
    return v;
}
