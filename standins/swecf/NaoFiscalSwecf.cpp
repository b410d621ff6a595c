/*
 * Runs a non-fiscal receipt on the simulated printer and moves the day's totals as amounts are
 * registered and paid. The ComandoSwecf methods turn parsed frame fields into calls on a
 * short-lived NaoFiscalSwecf, which holds just a reference to the printer state, so the open
 * receipt survives there from one command to the next. Abre has to come first, because the other
 * steps refuse unless docAberto holds the mark it sets. The sums owed and paid stay in the session
 * and change once the printer step has succeeded.
 */
#include "standins/swecf/NaoFiscalSwecf.h"

#include "standins/simecf/ImpressoraSimulada.h"
#include "standins/swecf/ComandoSwecf.h"

namespace swecf {
namespace {

using simecf::Motivo;

const QString kAberto = QStringLiteral("CNF");

// Twelve zeros satisfy the frame's pattern, so a zero amount gets as far as this check.
void ExigeValor(qint64 valor)
{
    if (valor <= 0)
        throw simecf::Recusa(Motivo::Parametro, QStringLiteral("valor inválido"));
}

} // namespace

void NaoFiscalSwecf::ExigeAberto() const
{
    // Sequence is tested before paper: with no receipt open the refusal is Sequencia even when the
    // paper has run out.
    if (e.docAberto != kAberto)
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum comprovante não fiscal aberto"));
    if (e.papel == QLatin1String("fim"))
        throw simecf::Recusa(Motivo::SemPapel, QStringLiteral("sem papel"));
}

void NaoFiscalSwecf::Imprime(const QString& linha)
{
    e.documentos.last().linhas.append(linha);
    // A count of zero means no countdown is running. The line that brings it to zero is still
    // printed: with 2 left, Abre prints both heading lines and leaves a receipt open whose next
    // step ExigeAberto refuses for lack of paper.
    if (e.linhasAteFimPapel > 0 && --e.linhasAteFimPapel == 0)
        e.papel = QStringLiteral("fim");
}

// The checks and the heading of any new document of the simulated printer.
void NaoFiscalSwecf::Abre()
{
    const simecf::ImpressoraSimulada ecf(e);
    // The refusals all come before the first change to the state, so a refused opening uses up no
    // COO and starts no movement day.
    if (e.cupom || !e.docAberto.isEmpty())
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("há um documento aberto"));
    const QDateTime agora = ecf.Agora();
    if (e.movimento.isValid() && agora.date() > e.movimento)
        throw simecf::Recusa(Motivo::ReducaoPendente, QStringLiteral("redução Z pendente"));
    if (ecf.ZFeitaHoje())
        throw simecf::Recusa(Motivo::DiaEncerrado, QStringLiteral("redução Z do dia já emitida"));
    if (e.papel == QLatin1String("fim"))
        throw simecf::Recusa(Motivo::SemPapel, QStringLiteral("sem papel"));
    if (!e.movimento.isValid())
        e.movimento = agora.date();
    simecf::Documento d;
    d.coo = ++e.coo;
    d.tipo = kAberto;
    d.emissao = agora;
    d.movimento = e.movimento;
    // The document must be in the list before Imprime runs, since that appends to the last one.
    e.documentos.append(d);
    e.ultimoDocumentoCoo = d.coo;
    ++e.gnf;
    e.docAberto = kAberto;
    // A linked voucher may follow it, as it follows a receipt.
    simecf::Cupom recibo;
    // Paga and Fecha compare this COO with the counter to tell that the last receipt is still this
    // one.
    recibo.coo = d.coo;
    recibo.tipo = QStringLiteral("recebimento");
    recibo.fase = QStringLiteral("pagamento");
    e.ultimoCupom = recibo;
    Imprime(agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).leftJustified(simecf::kColunas - 10)
            + QStringLiteral("COO:%1").arg(d.coo, 6, 10, QLatin1Char('0')));
    Imprime(QStringLiteral("COMPROVANTE NAO FISCAL"));
}

void NaoFiscalSwecf::Registra(int indice, qint64 valor)
{
    ExigeAberto();
    // The blank-name test comes last because it needs an index already known to be in range.
    if (indice < 1 || indice > e.naoFiscais.size() || e.naoFiscais.at(indice - 1).trimmed().isEmpty())
        throw simecf::Recusa(Motivo::FormaDesconhecida, QStringLiteral("totalizador não fiscal não programado"));
    ExigeValor(valor);
    e.dia.naoFiscais[indice - 1] += valor;
    Imprime(e.naoFiscais.at(indice - 1).leftJustified(simecf::kColunas - 14)
            + simecf::FormataValor(valor).rightJustified(14));
}

void NaoFiscalSwecf::RegistraSangria(qint64 valor)
{
    ExigeAberto();
    ExigeValor(valor);
    e.dia.sangrias += valor;
    Imprime(QStringLiteral("SANGRIA") + simecf::FormataValor(valor).rightJustified(simecf::kColunas - 7));
}

void NaoFiscalSwecf::RegistraSuprimento(qint64 valor)
{
    ExigeAberto();
    ExigeValor(valor);
    e.dia.suprimentos += valor;
    Imprime(QStringLiteral("SUPRIMENTO") + simecf::FormataValor(valor).rightJustified(simecf::kColunas - 10));
}

// `forma` is a zero-based index used here unchecked; PagaNaoFiscal checks the range and converts
// it.
void NaoFiscalSwecf::Paga(int forma, qint64 valor, bool credita)
{
    ExigeAberto();
    ExigeValor(valor);
    if (credita)
        e.dia.formas[forma] += valor;
    if (e.ultimoCupom && e.ultimoCupom->coo == e.coo)
        e.ultimoCupom->pagamentos.append({e.formas.at(forma), valor, 0});
    Imprime(e.formas.at(forma).leftJustified(simecf::kColunas - 14) + simecf::FormataValor(valor).rightJustified(14));
}

void NaoFiscalSwecf::Fecha()
{
    ExigeAberto();
    if (e.ultimoCupom && e.ultimoCupom->coo == e.coo)
        e.ultimoCupom->fase = QStringLiteral("fechado");
    e.docAberto.clear();
}

void ComandoSwecf::AbreNaoFiscal(simecf::Estado& e)
{
    NaoFiscalSwecf(e).Abre();
    // Cleared after Abre, because a refused opening throws first and so keeps the sums of a
    // receipt in progress.
    sessao_.naoFiscal = {};
}

void ComandoSwecf::RegistraNaoFiscal(simecf::Estado& e)
{
    const QString codigo = quadro_.campos.at(0);
    const qint64 valor = quadro_.campos.at(1).toLongLong();
    bool ok = false;
    const int indice = codigo.toInt(&ok);
    // The frame lets the code be two characters of any kind, so text that is not a number is
    // refused here too.
    if (!ok || indice < 1 || indice > e.naoFiscais.size())
        throw simecf::Recusa(Motivo::FormaDesconhecida, QStringLiteral("totalizador inexistente: ") + codigo);
    const QString nome = e.naoFiscais.at(indice - 1).trimmed();
    NaoFiscalSwecf cnf(e);
    if (nome.compare(QLatin1String("Sangria"), Qt::CaseInsensitive) == 0) {
        cnf.RegistraSangria(valor);
        sessao_.naoFiscal.movimentaCaixa = true;
        return;
    }
    if (nome.compare(QLatin1String("Suprimento"), Qt::CaseInsensitive) == 0) {
        cnf.RegistraSuprimento(valor);
        sessao_.naoFiscal.movimentaCaixa = true;
    } else
        cnf.Registra(indice, valor);
    sessao_.naoFiscal.aPagar += valor;
}

void ComandoSwecf::PagaNaoFiscal(simecf::Estado& e)
{
    const qint64 valor = quadro_.campos.at(1).toLongLong();
    const int forma = quadro_.campos.at(0).toInt();
    if (forma < 1 || forma > e.formas.size())
        throw simecf::Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento inexistente"));
    // A 5000 supply paid in cash has already raised the day's supplies by 5000; crediting the form
    // as well would make the drawer total 10000.
    NaoFiscalSwecf(e).Paga(forma - 1, valor, !sessao_.naoFiscal.movimentaCaixa);
    sessao_.naoFiscal.pago += valor;
}

} // namespace swecf
