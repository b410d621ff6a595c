/*
 * Computes sums and the printed roll from the state's lists and builds the state of a new printer.
 * The sums and the roll are worked out again on each call and not stored, so a cancelled item or
 * an added payment shows the next time they are asked for. EstadoInicial sets the payment forms
 * through ProgramaFormas, which keeps the names and the day's totals parallel.
 */
#include "standins/simecf/EstadoEcf.h"

namespace simecf {

qint64 Cupom::Subtotal() const
{
    qint64 soma = 0;
    // A cancelled item stays in the list but adds nothing to the subtotal.
    for (const Item& i : itens)
        if (!i.cancelado)
            soma += i.Liquido();
    return soma;
}

qint64 Cupom::Pago() const
{
    qint64 soma = 0;
    for (const Pagamento& p : pagamentos)
        soma += p.valor;
    return soma;
}

QStringList Estado::Papel() const
{
    QStringList linhas;
    for (const Documento& d : documentos)
        linhas += d.linhas;
    return linhas;
}

void ProgramaFormas(Estado& e, const QStringList& nomes)
{
    // Built aside because the match needs the old names and totals together. With forms A, B
    // holding 100 and 250, programming "b", "C" gives 250 and 0: case is ignored, a new name
    // starts at zero, and the total of a dropped form is lost.
    QList<qint64> totais;
    for (const QString& nome : nomes) {
        qint64 total = 0;
        for (qsizetype i = 0; i < e.formas.size(); ++i)
            if (e.formas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
                total = e.dia.formas.value(i);
        totais.append(total);
    }
    e.formas = nomes;
    e.dia.formas = totais;
}

Estado EstadoInicial()
{
    Estado e;
    e.identidade.serie = QStringLiteral("BE0912SIM00000012345");
    e.identidade.numeroEcf = QStringLiteral("001");
    e.identidade.firmware = QStringLiteral("0108");
    e.identidade.firmwareMfd = QStringLiteral("010800");
    e.identidade.versaoBiblioteca = QStringLiteral("5.0.0.0");
    e.identidade.gravacaoUsuario = QDateTime(QDate(2020, 1, 15), QTime(10, 0, 0));
    e.identidade.gravacaoSoftwareBasico = QDateTime(QDate(2019, 11, 4), QTime(8, 30, 0));
    e.identidade.mfAdicional = QStringLiteral(" ");
    const std::pair<const char*, bool> aliquotas[] = {
        {"1800", false}, {"1200", false}, {"0500", true}, {"0200", true}, {"0700", false}};
    // Position gives the code: "0500" and "0200" come third and fourth, so they are 03 and 04.
    for (const auto& [percentual, iss] : aliquotas)
        e.aliquotas.append({QLatin1String(percentual), iss});
    ProgramaFormas(e, {QStringLiteral("Dinheiro"), QStringLiteral("Cheque"), QStringLiteral("Cartao"),
                       QStringLiteral("Convenio"), QStringLiteral("Receber"), QStringLiteral("Ticket"),
                       QStringLiteral("Pre-datado"), QStringLiteral("Credito"), QStringLiteral("Financeira"),
                       QStringLiteral("Carta Frete")});
    // The list needs kNumNaoFiscais (9) entries, or EstadoDeObjeto refuses the state once saved.
    e.naoFiscais = {QStringLiteral("Recebimento"),
                    QStringLiteral("Crediario"),
                    QStringLiteral("Taxa Entrega"),
                    QStringLiteral(""),
                    QStringLiteral(""),
                    QStringLiteral(""),
                    QStringLiteral(""),
                    QStringLiteral(""),
                    QStringLiteral("")};
    return e;
}

} // namespace simecf
