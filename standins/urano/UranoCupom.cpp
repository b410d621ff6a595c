// Port, registers and the fiscal coupon of the Urano stand-ins.
#include "standins/urano/Urano.h"

#include "standins/urano/ChamadaUrano.h"

#include <QtCore/QRegularExpression>

using simecf::Motivo;
using urano::Chamada;
using urano::Executa;
using urano::kOperador;
using urano::Texto;

namespace {

// "01".."16", or "16"/"17"/"18" for substitution, exemption and non-incidence.
QString Tributo(const char* s)
{
    // The three special codes become the printer's letters, so "16" gives "FF" and never a
    // numbered rate. Other texts pass on unchecked, "01" as "01".
    const QString t = Texto(s).trimmed();
    if (t == QLatin1String("16"))
        return QStringLiteral("FF");
    if (t == QLatin1String("17"))
        return QStringLiteral("II");
    if (t == QLatin1String("18"))
        return QStringLiteral("NN");
    return t;
}

// The payment form of a code: its position in the printer's table.
QString Forma(const simecf::Estado& e, const char* codigo)
{
    // Codes count from 1 and the table from 0: "01" gives n = 1 and takes formas.at(0). The range
    // test comes first because at() must not get an index outside the list; with an empty table
    // every number is refused.
    const qint64 n = urano::Digitos(codigo, urano::kFormaPagamento);
    if (n < 1 || n > e.formas.size())
        urano::Recusa(urano::kFormaPagamento, QStringLiteral("forma de pagamento inexistente: ") + Texto(codigo));
    return e.formas.at(n - 1);
}

// Refuses by exception, so the caller's next lines may use the open coupon. It gives a Motivo, not
// a Urano code, and accepts whatever kind of document estado.cupom holds.
void ExigeCupom(const simecf::Estado& e)
{
    if (!e.cupom)
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum cupom aberto"));
}

// A blank operator prints no line. The text goes to the document being printed, so where it stands
// relative to the closing call matters to the callers.
void LinhaOperador(Chamada& c, const char* operador)
{
    const QString nome = Texto(operador).trimmed();
    if (!nome.isEmpty())
        c.Linha(kOperador + nome);
}

// The non-fiscal document EmiteNaoVinculado opened, printed now that it is paid.
void ImprimeNaoFiscal(Chamada& c, const urano::NaoFiscal& d)
{
    // More than the amount is accepted, less is not: for 1000, payments of 600 and 400 pass, 600
    // and 300 are refused. A refusal leaves the document pending in the session, so further
    // payments can still complete it.
    qint64 pago = 0;
    for (const simecf::Pagamento& p : d.pagamentos)
        pago += p.valor;
    if (pago < d.valor)
        throw simecf::Recusa(Motivo::PagamentoInsuficiente, QStringLiteral("pagamento menor que o valor"));
    // A withdrawal passes on no payment form and a supply only the first one; a totalizer gets the
    // whole list. first() has an element to return because EmiteNaoVinculado admits only amounts
    // above zero, and an empty list would have failed the sum above.
    if (d.codigo == QLatin1String("SA"))
        c.ecf.Sangria(d.valor);
    else if (d.codigo == QLatin1String("SU"))
        c.ecf.Suprimento(d.valor, d.pagamentos.first().forma);
    else
        c.ecf.RecebimentoNaoFiscal(d.codigo.toInt(), d.valor, d.pagamentos);
}

} // namespace

URANO_API InicializaDLL(const char* porta)
{
    return Executa("InicializaDLL", {porta}, [&](Chamada& c) {
        // Takes 1 to 999 without a leading zero: "com3" passes once upper-cased, "COM0" and
        // "COM03" do not.
        static const QRegularExpression com(QStringLiteral("^COM([1-9]\\d{0,2})$"));
        if (!com.match(Texto(porta).trimmed().toUpper()).hasMatch())
            urano::Recusa(urano::kPortaInvalida, QStringLiteral("porta inválida: ") + Texto(porta));
        // Forgets the closing message, a non-fiscal document still being paid and the currency
        // flag. The printer's own state is not reset here, so a coupon open there is not closed by
        // this line.
        c.sessao = {};
    });
}

URANO_API FinalizaDLL()
{
    // Clears the same memory as InicializaDLL; a pending non-fiscal document is dropped without
    // being printed.
    return Executa("FinalizaDLL", {}, [](Chamada& c) { c.sessao = {}; });
}

URANO_API VersaoDLL(char* versao)
{
    return Executa("VersaoDLL", {nullptr},
                   [&](Chamada& c) { c.Responde(versao, c.estado.identidade.versaoBiblioteca); });
}

URANO_API LogSerial(const char* ligado)
{
    // Does nothing beyond the logged call: the flag is not checked, so any text is accepted.
    return Executa("LogSerial", {ligado}, [](Chamada&) {});
}

URANO_API LeRegistrador(const char* registrador, char* valor)
{
    return Executa("LeRegistrador", {registrador, nullptr}, [&](Chamada& c) {
        const simecf::Estado& e = c.estado;
        const QString r = Texto(registrador).trimmed();
        const QDateTime agora = c.ecf.Agora();
        QString resposta;
        // Counters are padded with zeros to their fixed width, so a COO of 123 answers "000123".
        // The serial and the ECF number go out as the state holds them.
        if (r == QLatin1String("18"))
            resposta = QStringLiteral("%1").arg(e.coo, 6, 10, QLatin1Char('0'));
        else if (r == QLatin1String("23"))
            resposta = QStringLiteral("%1").arg(e.identidade.cro, 4, 10, QLatin1Char('0'));
        else if (r == QLatin1String("25"))
            resposta = e.identidade.serie;
        else if (r == QLatin1String("26"))
            resposta = e.identidade.numeroEcf;
        else if (r == QLatin1String("27"))
            resposta = agora.toString(QStringLiteral("dd/MM/yy"));
        else if (r == QLatin1String("28"))
            resposta = agora.toString(QStringLiteral("HH:mm:ss"));
        else if (r == QLatin1String("41"))
            resposta = QStringLiteral("%1").arg(e.cupom ? e.cupom->itens.size() : 0, 3, 10, QLatin1Char('0'));
        else
            urano::Recusa(urano::kParametro, QStringLiteral("registrador desconhecido: ") + r);
        c.Responde(valor, resposta);
    });
}

URANO_API EstadoImpressora()
{
    // The state is the returned code itself, and the first match wins: being out of paper hides an
    // open coupon, and an open document hides low paper. A non-fiscal document being paid is not
    // looked at.
    return Executa("EstadoImpressora", {}, [](Chamada& c) {
        const simecf::Estado& e = c.estado;
        if (e.papel == QLatin1String("fim"))
            urano::Recusa(urano::kSemPapel, QStringLiteral("sem papel"));
        // The kind is compared because estado.cupom can hold another kind of document, which must
        // not answer 54.
        if (e.cupom && e.cupom->tipo == QLatin1String("cupom"))
            urano::Recusa(urano::kCupomAberto, QStringLiteral("cupom aberto"));
        if (e.docAberto == QLatin1String("CDC"))
            urano::Recusa(urano::kEmVinculado, QStringLiteral("em documento vinculado"));
        if (e.docAberto == QLatin1String("RG"))
            urano::Recusa(urano::kEmRelatorio, QStringLiteral("em relatório gerencial"));
        // Low paper is a success, so it goes through c.codigo instead of a refusal.
        if (e.papel == QLatin1String("pouco"))
            c.codigo = urano::kFeitoPoucoPapel;
    });
}

URANO_API ImprimeCabecalho()
{
    return Executa("ImprimeCabecalho", {}, [](Chamada& c) {
        // A document being paid exists only in the session until FechaCupom prints it, so it has
        // to be tested here, apart from the printer's state.
        if (c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento não fiscal aberto"));
        c.ecf.AbreCupom(QString());
        // A message left from an earlier coupon must not print at the foot of this one. Propaganda
        // therefore has to come after the coupon is opened.
        c.sessao.propaganda.clear();
    });
}

URANO_API VendaItem(const char* codigo, const char* descricao, const char* quantidade, const char* preco,
                    const char* tributo, const char* unidade, const char* casas)
{
    return Executa("VendaItem", {codigo, descricao, quantidade, preco, tributo, unidade, casas}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        const QString flag = Texto(casas).trimmed();
        if (flag != QLatin1String("0") && flag != QLatin1String("2"))
            urano::Recusa(urano::kParametro, QStringLiteral("casas decimais inválidas: ") + flag);
        // The description is measured with its blanks, up to 66 characters, but the unit after
        // trimming, up to 3. An empty unit passes.
        if (Texto(descricao).trimmed().isEmpty() || Texto(descricao).size() > 66 || Texto(unidade).trimmed().size() > 3)
            urano::Recusa(urano::kParametro, QStringLiteral("descrição ou unidade inválida"));
        simecf::NovoItem i;
        i.codigo = Texto(codigo);
        i.descricao = Texto(descricao);
        i.unidade = Texto(unidade);
        i.aliquota = Tributo(tributo);
        // Quantities are held in thousandths, so "1,5" becomes 1500.
        i.quantidadeMil = urano::Milesimos(quantidade);
        // Tells the printer how to read the price's digits: "1500" is 15,00 with flag "0" and
        // 1,500 with flag "2".
        i.casas = flag == QLatin1String("0") ? 2 : 3;
        i.preco = urano::Digitos(preco);
        c.ecf.VendeItem(i);
    });
}

URANO_API DescontoItem(const char* tipo, const char* texto, const char* valor)
{
    // Acts on the last item sold; the kind and the text reach only the call log.
    return Executa("DescontoItem", {tipo, texto, valor},
                   [&](Chamada& c) { c.ecf.DescontoUltimoItem(urano::Digitos(valor)); });
}

URANO_API CancelaItem(const char* descricao, const char* numero)
{
    return Executa("CancelaItem", {descricao, numero}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        // "003" gives 3, counted from 1. Only the lower bound is tested here, and the description
        // is not compared with the item's.
        const qint64 n = urano::Digitos(numero);
        if (n < 1)
            urano::Recusa(urano::kParametro, QStringLiteral("item inválido"));
        c.ecf.CancelaItem(int(n));
    });
}

URANO_API AcrescimoSubtotal(const char* tipo, const char* texto, const char* valor)
{
    // The first flag is what makes this a surcharge; DescontoSubtotal makes the same call with
    // false. Both start the closing, which Pagamento does with a zero adjustment if the coupon is
    // still in its items.
    return Executa("AcrescimoSubtotal", {tipo, texto, valor},
                   [&](Chamada& c) { c.ecf.IniciaFechamento(true, false, urano::Digitos(valor)); });
}

URANO_API DescontoSubtotal(const char* tipo, const char* texto, const char* valor)
{
    return Executa("DescontoSubtotal", {tipo, texto, valor},
                   [&](Chamada& c) { c.ecf.IniciaFechamento(false, false, urano::Digitos(valor)); });
}

URANO_API Pagamento(const char* codigo, const char* nome, const char* valor, const char* vinculavel)
{
    return Executa("Pagamento", {codigo, nome, valor, vinculavel}, [&](Chamada& c) {
        simecf::Estado& e = c.estado;
        // A pending non-fiscal document takes payments without a coupon. In the other case this
        // check is what makes the use of e.cupom further down valid.
        if (!c.sessao.naoFiscal)
            ExigeCupom(e);
        const QString forma = Forma(e, codigo);
        const qint64 v = urano::Digitos(valor);
        if (c.sessao.naoFiscal) {
            // No printer call follows on this road, so a zero amount has to be refused here.
            if (v <= 0)
                urano::Recusa(urano::kParametro, QStringLiteral("valor de pagamento inválido"));
            c.sessao.naoFiscal->pagamentos.append({forma, v, 0});
            // Must leave here: EmiteNaoVinculado demands that no coupon be open, so e.cupom would
            // be empty below.
            return;
        }
        // With no adjustment the first payment ends the items.
        if (e.cupom->tipo == QLatin1String("cupom") && e.cupom->fase == QLatin1String("itens"))
            c.ecf.IniciaFechamento(false, false, 0);
        c.ecf.EfetuaPagamento(forma, v);
    });
}

URANO_API Propaganda(const char* tipo, const char* texto)
{
    return Executa("Propaganda", {tipo, texto}, [&](Chamada& c) {
        ExigeCupom(c.estado);
        // Counts the raw text, before FechaCupom wraps it in columns. A later call replaces the
        // message instead of adding to it.
        if (Texto(texto).size() > 192)
            urano::Recusa(urano::kParametro, QStringLiteral("mensagem com mais de 192 caracteres"));
        c.sessao.propaganda = Texto(texto);
    });
}

URANO_API FechaCupom(const char* operador)
{
    return Executa("FechaCupom", {operador}, [&](Chamada& c) {
        simecf::Estado& e = c.estado;
        if (c.sessao.naoFiscal) {
            // Gets a reference into the session, so the reset has to wait until printing is over.
            // If the payments fall short the exception skips the reset too.
            ImprimeNaoFiscal(c, *c.sessao.naoFiscal);
            LinhaOperador(c, operador);
            c.sessao.naoFiscal.reset();
        } else if (e.cupom) {
            QString mensagem = urano::EmColunas(c.sessao.propaganda);
            // The operator joins after the wrapping, on a line of its own, and travels inside the
            // closing message because TerminaFechamento ends the coupon.
            if (!Texto(operador).trimmed().isEmpty())
                mensagem += QStringLiteral("\r\n") + kOperador + Texto(operador).trimmed();
            c.ecf.TerminaFechamento(mensagem);
            c.sessao.propaganda.clear();
        } else if (e.docAberto == QLatin1String("CDC")) {
            // Comes before the close, while the voucher is still the document being printed; the
            // report below follows the same order.
            LinhaOperador(c, operador);
            c.ecf.FechaVinculado();
        } else if (e.docAberto == QLatin1String("RG")) {
            LinhaOperador(c, operador);
            c.ecf.FechaRelatorioGerencial();
        } else {
            urano::Recusa(urano::kSequencia, QStringLiteral("nenhum documento aberto"));
        }
    });
}

URANO_API CancelaVenda(const char* operador)
{
    return Executa("CancelaVenda", {operador}, [&](Chamada& c) {
        // Nothing of this document has been printed yet, so forgetting it is enough: no printer
        // call and no operator line.
        if (c.sessao.naoFiscal && !c.estado.cupom) {
            c.sessao.naoFiscal.reset();
            return;
        }
        ExigeCupom(c.estado);
        c.ecf.CancelaCupom();
        LinhaOperador(c, operador);
        c.sessao.propaganda.clear();
    });
}

URANO_API CancelaCupom(const char* tipo, const char* operador)
{
    return Executa("CancelaCupom", {tipo, operador}, [&](Chamada& c) {
        // Only "0" is accepted, and the test comes before the one for open documents, so a wrong
        // kind is answered first.
        if (Texto(tipo).trimmed() != QLatin1String("0"))
            urano::Recusa(urano::kParametro, QStringLiteral("tipo de cancelamento inválido"));
        // CancelaVenda cancels the open coupon with the same printer call, so without this test a
        // request for the last closed one could cancel the sale in progress.
        if (c.estado.cupom || c.sessao.naoFiscal)
            throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("há um documento aberto"));
        c.ecf.CancelaCupom();
        LinhaOperador(c, operador);
    });
}
