// Non-fiscal documents: receipts, linked vouchers, management reports and cash operations.
#include "standins/simecf/ImpressoraSimulada.h"

namespace simecf {

// The single-form call becomes a one-entry list whose payment equals the value, so the list
// overload never finds change to give.
void ImpressoraSimulada::RecebimentoNaoFiscal(int indice, qint64 valor, const QString& forma)
{
    RecebimentoNaoFiscal(indice, valor, QList<Pagamento>{{forma, valor, 0}});
}

// Every check, including the one on each payment, runs before NovoDocumento, and the receipt is
// built in a local until then. A refusal therefore leaves counters, day totals and the last coupon
// as they were.
void ImpressoraSimulada::RecebimentoNaoFiscal(int indice, qint64 valor, const QList<Pagamento>& pagamentos)
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    // The index counts from 1 while the table counts from 0, hence the subtraction. A slot with a
    // blank name counts as not programmed.
    if (indice < 1 || indice > kNumNaoFiscais || e.naoFiscais.at(indice - 1).trimmed().isEmpty())
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("totalizador não fiscal não programado"));
    if (valor <= 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
    Cupom r;
    r.tipo = QStringLiteral("recebimento");
    r.fase = QStringLiteral("fechado");
    for (const Pagamento& p : pagamentos) {
        const int f = IndiceForma(p.forma);
        if (f < 0)
            throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento não programada: ") + p.forma);
        if (p.valor <= 0)
            throw Recusa(Motivo::Parametro, QStringLiteral("valor de pagamento inválido"));
        // The form is kept in the table's spelling, not the caller's, and nothing of it is linked
        // yet, so AbreVinculado can later draw on the full amount.
        r.pagamentos.append({e.formas.at(f), p.valor, 0});
    }
    if (r.Pago() < valor)
        throw Recusa(Motivo::PagamentoInsuficiente, QStringLiteral("pagamento menor que o valor"));
    NovoDocumento(QStringLiteral("CNF"));
    // Read only after NovoDocumento, as AbreCupom does, so the receipt carries the number of its
    // own document.
    r.coo = e.coo;
    ++e.gnf;
    Imprime(QStringLiteral("COMPROVANTE NAO FISCAL"));
    CreditaRecebimento(r, indice, valor);
}

// Shared ending of both receipt paths. The callers must already have checked the index, the forms
// and that the payments cover the value, since nothing is tested here. For a value of 1000 paid
// with 1500 in cash, the totaliser gains 1000, while CreditaFormas adds 1500 to cash and takes the
// 500 change back off.
void ImpressoraSimulada::CreditaRecebimento(Cupom& r, int indice, qint64 valor)
{
    e.dia.naoFiscais[indice - 1] += valor;
    CreditaFormas(r.pagamentos, r.Pago() - valor, +1);
    // The receipt takes the last coupon's place, which lets AbreVinculado link a voucher to its
    // payments. From here CancelaCupom refuses to cancel an earlier closed coupon, because the
    // stored type is no longer "cupom".
    e.ultimoCupom = r;
    Imprime(e.naoFiscais.at(indice - 1).leftJustified(kColunas - 14) + FormataValor(valor).rightJustified(14));
    for (const Pagamento& p : r.pagamentos)
        Imprime(p.forma.leftJustified(kColunas - 14) + FormataValor(p.valor).rightJustified(14));
    if (r.Pago() > valor)
        Imprime(QStringLiteral("TROCO R$ ") + FormataValor(r.Pago() - valor));
}

void ImpressoraSimulada::AbreComprovante()
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    NovoDocumento(QStringLiteral("CNF"));
    ++e.gnf;
    // This mark is the whole state of the open document: registering, printing text and closing
    // each demand it, and FechaComprovante clears it.
    e.docAberto = QStringLiteral("CNF");
    Imprime(QStringLiteral("COMPROVANTE NAO FISCAL"));
}

// May run several times in one open document. Each call credits its own value and replaces the
// last coupon, so only the latest registration can have a voucher linked to it.
void ImpressoraSimulada::RegistraNoComprovante(int indice, qint64 valor, const QString& forma)
{
    if (e.docAberto != QLatin1String("CNF"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
    ExigePapel();
    if (indice < 1 || indice > kNumNaoFiscais || e.naoFiscais.at(indice - 1).trimmed().isEmpty())
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("totalizador não fiscal não programado"));
    const int f = IndiceForma(forma);
    if (f < 0)
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento não programada: ") + forma);
    if (valor <= 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
    Cupom r;
    r.tipo = QStringLiteral("recebimento");
    r.fase = QStringLiteral("fechado");
    // No new document is started here; the receipt borrows the number of the journal's last one,
    // so registrations in the same document share it.
    r.coo = e.documentos.last().coo;
    r.pagamentos.append({e.formas.at(f), valor, 0});
    CreditaRecebimento(r, indice, valor);
}

void ImpressoraSimulada::UsaComprovante(const QString& texto)
{
    if (e.docAberto != QLatin1String("CNF"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
    ExigePapel();
    ImprimeTexto(texto);
}

void ImpressoraSimulada::FechaComprovante()
{
    if (e.docAberto != QLatin1String("CNF"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
    ExigePapel();
    Imprime(QStringLiteral("FIM DO COMPROVANTE NAO FISCAL"));
    e.docAberto.clear();
}

// Without a COO the last coupon or receipt is taken; a given COO must match it. Without a value
// the voucher covers all that is still unlinked: a payment of 5000 with 2000 already linked yields
// 3000, and asking for 3001 is refused.
void ImpressoraSimulada::AbreVinculado(const QString& forma, std::optional<qint64> valor, std::optional<int> coo)
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    if (!e.ultimoCupom || e.ultimoCupom->cancelado || (coo && *coo != e.ultimoCupom->coo))
        throw Recusa(Motivo::Sequencia, QStringLiteral("documento vinculado inexistente"));
    // Points into the stored coupon rather than a copy, so the linked amount persists there. The
    // last coupon must not be replaced before the final print below.
    Pagamento* pagamento = nullptr;
    // Takes the first payment of that form with something left to link, so two payments in the
    // same form are used up in turn. A blank form matches none.
    for (Pagamento& p : e.ultimoCupom->pagamentos)
        if (!forma.trimmed().isEmpty() && p.forma.compare(forma.trimmed(), Qt::CaseInsensitive) == 0
            && p.vinculado < p.valor) {
            pagamento = &p;
            break;
        }
    if (!pagamento)
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma sem pagamento a vincular: ") + forma);
    const qint64 restante = pagamento->valor - pagamento->vinculado;
    const qint64 v = valor.value_or(restante);
    if (v <= 0 || v > restante)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor do comprovante vinculado inválido"));
    pagamento->vinculado += v;
    const int cooVinculado = e.ultimoCupom->coo;
    NovoDocumento(QStringLiteral("CDC"));
    ++e.gnf;
    ++e.cdc;
    e.docAberto = QStringLiteral("CDC");
    Imprime(QStringLiteral("CDC:%1").arg(e.cdc, 4, 10, QLatin1Char('0')));
    Imprime(QStringLiteral("COMPROVANTE CREDITO OU DEBITO"));
    Imprime(QStringLiteral("COO do documento vinculado: %1").arg(cooVinculado, 6, 10, QLatin1Char('0')));
    Imprime(pagamento->forma.leftJustified(kColunas - 14) + FormataValor(v).rightJustified(14));
}

void ImpressoraSimulada::UsaVinculado(const QString& texto)
{
    if (e.docAberto != QLatin1String("CDC"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante vinculado aberto"));
    ExigePapel();
    ImprimeTexto(texto);
}

void ImpressoraSimulada::FechaVinculado()
{
    if (e.docAberto != QLatin1String("CDC"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante vinculado aberto"));
    ExigePapel();
    Imprime(QStringLiteral("FIM DO COMPROVANTE VINCULADO"));
    e.docAberto.clear();
}

// The first call opens the report and prints its heading; later calls find it open and only add
// text, until FechaRelatorioGerencial.
void ImpressoraSimulada::RelatorioGerencial(const QString& texto)
{
    if (e.docAberto != QLatin1String("RG")) {
        ExigeLivre();
        ExigeDiaAberto();
        ExigePapel();
        NovoDocumento(QStringLiteral("RG"));
        ++e.gnf;
        ++e.grg;
        e.docAberto = QStringLiteral("RG");
        Imprime(QStringLiteral("GRG:%1").arg(e.grg, 6, 10, QLatin1Char('0')));
        Imprime(QStringLiteral("RELATORIO GERENCIAL"));
    }
    // When the report is already open, this is the only paper check made before printing.
    ExigePapel();
    ImprimeTexto(texto);
}

void ImpressoraSimulada::FechaRelatorioGerencial()
{
    if (e.docAberto != QLatin1String("RG"))
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum relatório gerencial aberto"));
    ExigePapel();
    Imprime(QStringLiteral("FIM DO RELATORIO GERENCIAL"));
    e.docAberto.clear();
}

void ImpressoraSimulada::Sangria(qint64 valor)
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    if (valor <= 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
    NovoDocumento(QStringLiteral("CNF"));
    ++e.gnf;
    e.dia.sangrias += valor;
    // The 7 is the length of the label, so the amount ends at the last column.
    Imprime(QStringLiteral("SANGRIA") + FormataValor(valor).rightJustified(kColunas - 7));
}

void ImpressoraSimulada::Suprimento(qint64 valor, const QString& forma)
{
    ExigeLivre();
    ExigeDiaAberto();
    ExigePapel();
    // A blank form means cash, which must still be in the table or the call is refused. The form
    // is only printed: the amount goes to the day's supply total, not to that form's total.
    const QString nome = forma.trimmed().isEmpty() ? QStringLiteral("Dinheiro") : forma.trimmed();
    if (valor <= 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
    if (IndiceForma(nome) < 0)
        throw Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento não programada: ") + nome);
    NovoDocumento(QStringLiteral("CNF"));
    ++e.gnf;
    e.dia.suprimentos += valor;
    Imprime(QStringLiteral("SUPRIMENTO") + FormataValor(valor).rightJustified(kColunas - 10));
    Imprime(e.formas.at(IndiceForma(nome)));
}

// A negative value is refused before the reading is printed; zero gives the reading alone, with no
// supply document.
void ImpressoraSimulada::AberturaDia(qint64 valor, const QString& forma)
{
    if (valor < 0)
        throw Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
    LeituraX();
    if (valor > 0)
        Suprimento(valor, forma);
}

// Prints against the latest document's number without starting a document or touching a counter.
// The final trim drops the trailing blank when the text is empty.
void ImpressoraSimulada::Autentica(const QString& texto)
{
    ExigeLivre();
    ExigePapel();
    if (e.documentos.isEmpty())
        throw Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento a autenticar"));
    Imprime(QStringLiteral("AUTENTICACAO COO:%1 %2")
                .arg(e.ultimoDocumentoCoo, 6, 10, QLatin1Char('0'))
                .arg(texto)
                .trimmed());
}

// The cheque is only appended to the state's list: it takes no document number, prints nothing on
// the receipt paper and so does not ask for any. With its own station it may be issued while
// another document is open.
void ImpressoraSimulada::ImprimeCheque(Cheque cheque, bool estacaoPropria)
{
    if (!estacaoPropria)
        ExigeLivre();
    // Trims the by-value copy in place, before the check below, so a payee made only of spaces is
    // refused as empty.
    for (QString* texto : {&cheque.banco, &cheque.favorecido, &cheque.cidade, &cheque.mensagem})
        *texto = texto->trimmed();
    if (cheque.valor <= 0 || cheque.favorecido.isEmpty())
        throw Recusa(Motivo::Parametro, QStringLiteral("cheque sem valor ou favorecido"));
    e.cheques.append(cheque);
}

} // namespace simecf
