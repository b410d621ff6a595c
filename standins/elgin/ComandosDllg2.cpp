// The commands DLLG2 interprets, each with its parameters by name and type:
//   AbreCupomFiscal [IdConsumidor 7]
//   VendeItem CodAliquota 4 (-2 substitution, -3 exempt, -4 non-incidence, else the rate's
//     index), CodProduto 7, NomeProduto 7, PrecoUnitario 6, Quantidade 6, Unidade 7
//   AcresceItemFiscal Cancelar 0, ValorAcrescimo 6 (negative: a discount on the last item)
//   CancelaItemFiscal NumItem 4; CancelaCupom (the open coupon, else the last one)
//   AcresceSubtotal Cancelar 0, ValorAcrescimo 6 (negative: a discount)
//   PagaCupom CodMeioPagamento 4 (-2 cash) or NomeMeioPagamento 7, Valor 6: pays the open
//     coupon (totalling it first) or the open non-fiscal document
//   EncerraDocumento [TextoPromocional 7]: ends the open coupon, non-fiscal document, linked
//     voucher or management report
//   AbreCreditoDebito NomeMeioPagamento 7, Valor 6 (0: what the payment has left to link);
//     ImprimeTexto TextoLivre 7 (voucher or report line, printed without trailing blanks);
//     ReimprimeViaCreditoDebito (the last voucher's second copy)
//   AbreCupomNaoFiscal; EmiteItemNaoFiscal CodNaoFiscal 4, Valor 6 (a totalizer named
//     "Sangria" or "Suprimento" makes that cash document)
//   AbreGerencial CodGerencial 4; EmiteLeituraX; EmiteReducaoZ; AcertaHorarioVerao;
//   AbreGaveta; AvancaPapel Avanco 4
//   EmiteLeituraMF ReducaoInicial/ReducaoFinal 4 or DataInicial/DataFinal 2,
//     LeituraSimplificada 0, [Destino 7 "S": kept for LeImpressao instead of printed];
//     LeImpressao ("TextoImpressao")
//   LeRegistrador NomeRegistrador 7 (see Dllg2.h)
#include "standins/elgin/ComandosDllg2.h"

#include "standins/elgin/ChamadaElgin.h"
#include "standins/simecf/LayoutsEcf.h"

#include <QtCore/QRegularExpression>
#include <functional>
#include <map>

namespace elgin {
namespace {

using simecf::Motivo;

// One row of a command's parameter table: the name as the command spells it, the type number the
// caller has to declare, and whether leaving it out refuses the command.
struct Espec {
    const char* nome;
    int tipo;
    bool obrigatorio;
};

// Matches the text against the form its type number demands; a type outside 0, 2, 4, 6 and 7 is
// refused whatever the text. The patterns are static, so they are built on the first call and
// reused.
bool TipoValido(int tipo, const QString& v)
{
    static const QRegularExpression flag(QStringLiteral("^[fFtT]$"));
    static const QRegularExpression data(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    // Nine digits at most, so the value fits an int: CancelaItemFiscal, EmiteItemNaoFiscal and
    // Leitura narrow it without a further check.
    static const QRegularExpression inteiro(QStringLiteral("^-?\\d{1,9}$"));
    // The comma is the decimal mark and dots may only group thousands: "1.234,50" and "1234,50"
    // pass, "1234.50" does not.
    static const QRegularExpression decimal(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d{1,15})(,\\d{1,6})?$"));
    switch (tipo) {
    case 0:
        return flag.match(v).hasMatch();
    case 2:
        // The pattern fixes the two-digit day and month; QDate then turns down dates of the right
        // shape that do not exist, such as 31/02/2024.
        return data.match(v).hasMatch() && QDate::fromString(v, QStringLiteral("dd/MM/yyyy")).isValid();
    case 4:
        return inteiro.match(v).hasMatch();
    case 6:
        return decimal.match(v).hasMatch();
    case 7:
        return true;
    default:
        return false;
    }
}

// The parameters of one command, checked against its table.
class Parametros {
public:
    // Goes through the given list first (unknown name, then wrong type), and looks for missing
    // parameters last, so with several errors the earliest of these decides the code. Construction
    // either throws or leaves a set the commands can read without checking types again; ranges are
    // still theirs to check.
    Parametros(const QList<Parametro>& lista, const QList<Espec>& especs)
    {
        for (const Parametro& p : lista) {
            const Espec* espec = nullptr;
            for (const Espec& e : especs)
                if (p.nome.compare(QLatin1String(e.nome), Qt::CaseInsensitive) == 0)
                    espec = &e;
            if (!espec)
                Recusa(kParametroDesconhecido, QStringLiteral("parâmetro desconhecido: ") + p.nome);
            // The declared type number has to agree with the table as well as the text: "5,00"
            // sent as type 7 for a type 6 parameter is refused.
            if (p.tipo != espec->tipo || !TipoValido(p.tipo, p.valor))
                Recusa(kParametroTipo, QStringLiteral("parâmetro %1 inválido: \"%2\"").arg(p.nome, p.valor));
            // Stored under the table's spelling, since names are matched without regard to case
            // but the getters look up the exact key. A parameter given twice keeps its last value.
            valores_[QLatin1String(espec->nome)] = p.valor;
        }
        for (const Espec& e : especs)
            if (e.obrigatorio && !valores_.contains(QLatin1String(e.nome)))
                Recusa(kParametroAusente, QStringLiteral("parâmetro ausente: ") + QLatin1String(e.nome));
    }

    // The way to tell an optional parameter left out from one given empty: the getters below
    // answer empty text, 0, false or an invalid date for a missing name.
    bool Tem(const char* nome) const { return valores_.contains(QLatin1String(nome)); }
    QString Texto(const char* nome) const { return valores_.value(QLatin1String(nome)); }
    qint64 Inteiro(const char* nome) const { return Texto(nome).toLongLong(); }
    bool Flag(const char* nome) const { return Texto(nome).compare(QLatin1String("t"), Qt::CaseInsensitive) == 0; }
    QDate Data(const char* nome) const { return QDate::fromString(Texto(nome), QStringLiteral("dd/MM/yyyy")); }
    // The decimal in units of 10^-casas; more decimals than that are refused.
    qint64 Escalado(const char* nome, int casas) const
    {
        // "1.234,5" with two places becomes 1234 and "5", then 123400 + 50 = 123450.
        QString t = Texto(nome);
        t.remove(u'.');
        // The sign is taken off here and put back at the end, because the whole part alone would
        // lose it: "-0,50" has a whole part of 0 and must still give -50.
        const bool negativo = t.startsWith(u'-');
        if (negativo)
            t.remove(0, 1);
        const qsizetype virgula = t.indexOf(u',');
        QString inteiro = virgula < 0 ? t : t.left(virgula);
        QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
        // Zeros beyond the wanted places change nothing and are dropped, so "2,5000" passes with
        // three places as 2500, while "2,5001" is refused below instead of being rounded.
        while (fracao.size() > casas && fracao.endsWith(u'0'))
            fracao.chop(1);
        if (fracao.size() > casas)
            Recusa(kParametroValor,
                   QStringLiteral("casas decimais demais em %1: %2").arg(QLatin1String(nome), Texto(nome)));
        qint64 n = inteiro.toLongLong();
        for (int k = 0; k < casas; ++k)
            n *= 10;
        // Padding on the right gives the digits their place: the "5" of "0,5" counts as 50
        // hundredths, not 5. An empty fraction becomes all zeros and adds nothing.
        n += fracao.leftJustified(casas, u'0').toLongLong();
        return negativo ? -n : n;
    }
    // Counts the decimals that matter, without trailing zeros: "3,500" gives 1, "3,459" gives 3
    // and "12" gives 0. VendeItem chooses the scale of the unit price by it.
    int Decimais(const char* nome) const
    {
        const QString t = Texto(nome);
        const qsizetype virgula = t.indexOf(u',');
        QString fracao = virgula < 0 ? QString() : t.mid(virgula + 1);
        while (fracao.endsWith(u'0'))
            fracao.chop(1);
        return int(fracao.size());
    }

private:
    // Keyed by the table's spelling of the name; an optional parameter that was not given has no
    // entry.
    QHash<QString, QString> valores_;
};

QString Indicador(bool v)
{
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// An open document can be in three places: the coupon and the voucher or report in the printer's
// state, and the non-fiscal document in DLLG2's memory. A test of the printer's state alone would
// miss the last one.
bool DocumentoAberto(const Chamada& c)
{
    return c.estado.cupom.has_value() || !c.estado.docAberto.isEmpty() || c.memoria.naoFiscal.has_value();
}

// Throws the simulator's own refusal, which carries a reason, where elgin::Recusa carries a
// finished code. It belongs ahead of commands that open a document, because a pending non-fiscal
// document is kept in Memoria and not in the printer's state.
void ExigeLivre(const Chamada& c)
{
    if (DocumentoAberto(c))
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento aberto"));
}

// The name wins when both parameters are given, and is returned as typed apart from outer blanks,
// without a look at the programmed forms. Codes count from 1, so code 1 and the cash code -2 both
// give the first form.
QString FormaPorCodigo(const Chamada& c, const Parametros& p)
{
    if (p.Tem("NomeMeioPagamento"))
        return p.Texto("NomeMeioPagamento").trimmed();
    if (!p.Tem("CodMeioPagamento"))
        Recusa(kParametroAusente, QStringLiteral("meio de pagamento ausente"));
    const qint64 codigo = p.Inteiro("CodMeioPagamento");
    if (codigo == -2)
        return c.estado.formas.value(0);
    if (codigo < 1 || codigo > c.estado.formas.size())
        Recusa(kMeioPagamento, QStringLiteral("meio de pagamento inexistente"));
    return c.estado.formas.at(codigo - 1);
}

// Turns the numeric code into the simulator's text for a rate: the three special codes become
// letter pairs and an index is padded to two digits, so 3 gives "03".
QString Aliquota(const Parametros& p)
{
    const qint64 codigo = p.Inteiro("CodAliquota");
    switch (codigo) {
    case -2:
        return QStringLiteral("FF");
    case -3:
        return QStringLiteral("II");
    case -4:
        return QStringLiteral("NN");
    default:
        break;
    }
    // Also catches 0, -1 and anything below -4, which the integer type lets through.
    if (codigo < 1 || codigo > simecf::kNumAliquotas)
        Recusa(kAliquota, QStringLiteral("alíquota inexistente"));
    return QStringLiteral("%1").arg(codigo, 2, 10, QLatin1Char('0'));
}

// Answers one register by putting its value in the call's return values. The key depends on the
// kind of value (ValorInteiro, ValorData and so on), and the caller has to ask DLLG2_Retorno for
// that same key. Register names are compared exactly, case included; an unknown one is refused.
void Registrador(Chamada& c, const QString& nome)
{
    const simecf::Estado& e = c.estado;
    const QDateTime agora = c.ecf.Agora();
    if (nome == QLatin1String("DocumentoAberto"))
        c.retornos[QStringLiteral("ValorTextoIndicador")] = Indicador(DocumentoAberto(c));
    else if (nome == QLatin1String("SensorGaveta"))
        c.retornos[QStringLiteral("ValorTextoIndicador")] = Indicador(e.gavetaAberta);
    else if (nome == QLatin1String("SensorPoucoPapel"))
        c.retornos[QStringLiteral("ValorTextoIndicador")] =
            Indicador(e.papel != QLatin1String("ok")); // an empty roll is low too
    else if (nome == QLatin1String("SemPapel"))
        c.retornos[QStringLiteral("ValorTextoIndicador")] = Indicador(e.papel == QLatin1String("fim"));
    else if (nome == QLatin1String("Data"))
        c.retornos[QStringLiteral("ValorData")] = agora.toString(QStringLiteral("dd/MM/yyyy"));
    else if (nome == QLatin1String("Hora"))
        c.retornos[QStringLiteral("ValorHora")] = agora.toString(QStringLiteral("HH:mm:ss"));
    else if (nome == QLatin1String("NumeroSerieECF"))
        c.retornos[QStringLiteral("ValorTexto")] = e.identidade.serie;
    else if (nome == QLatin1String("CRO"))
        c.retornos[QStringLiteral("ValorInteiro")] = QString::number(e.identidade.cro);
    else if (nome == QLatin1String("COO"))
        c.retornos[QStringLiteral("ValorInteiro")] = QString::number(e.coo);
    else if (nome == QLatin1String("ECF"))
        c.retornos[QStringLiteral("ValorInteiro")] = QString::number(e.identidade.numeroEcf.toInt());
    else if (nome == QLatin1String("DataAbertura"))
        c.retornos[QStringLiteral("ValorData")] =
            (e.movimento.isNull() ? agora.date() : e.movimento).toString(QStringLiteral("dd/MM/yyyy"));
    else if (nome == QLatin1String("TotalDiaVendaLiquida")) {
        // The cash the day left in the drawer: cash payments and supplies less withdrawals.
        const qint64 caixa = e.dia.formas.value(0) + e.dia.suprimentos - e.dia.sangrias;
        c.retornos[QStringLiteral("ValorMonetario")] = simecf::FormataValor(caixa);
    } else
        Recusa(kRegistradorDesconhecido, QStringLiteral("registrador desconhecido: ") + nome);
}

// The non-fiscal document AbreCupomNaoFiscal opened, printed now that it is paid.
void ImprimeNaoFiscal(Chamada& c, const NaoFiscal& d)
{
    // Zero means EmiteItemNaoFiscal has not run. The check also keeps the index totalizador - 1
    // below from becoming -1.
    if (d.totalizador == 0)
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento não fiscal sem item"));
    qint64 pago = 0;
    for (const simecf::Pagamento& p : d.pagamentos)
        pago += p.valor;
    // Paying more than the value is accepted, paying less is not: for 3000, payments of 2000 and
    // 500 are refused, 2000 and 1500 pass. As the item's value is above zero, passing here also
    // means there is at least one payment, which first() below relies on.
    if (pago < d.valor)
        throw simecf::Recusa(Motivo::PagamentoInsuficiente, QStringLiteral("pagamento menor que o valor"));
    // The programmed name of the totalizer, not its number, decides what is printed. A withdrawal
    // passes on no payment form, a supply only the form of the first payment, and any other
    // receipt the whole list.
    const QString nome = c.estado.naoFiscais.value(d.totalizador - 1).trimmed();
    if (nome.compare(QLatin1String("Sangria"), Qt::CaseInsensitive) == 0)
        c.ecf.Sangria(d.valor);
    else if (nome.compare(QLatin1String("Suprimento"), Qt::CaseInsensitive) == 0)
        c.ecf.Suprimento(d.valor, d.pagamentos.first().forma);
    else
        c.ecf.RecebimentoNaoFiscal(d.totalizador, d.valor, d.pagamentos);
}

// Reads by date when both dates are given, even if reductions came too, and otherwise by reduction
// numbers. Half a pair does not count, so DataInicial alone ends in the missing-interval refusal.
// The printer hands back the lines first; where they go is decided afterwards.
void Leitura(Chamada& c, const Parametros& p)
{
    const bool simplificada = p.Flag("LeituraSimplificada");
    QStringList linhas;
    if (p.Tem("DataInicial") && p.Tem("DataFinal"))
        linhas = c.ecf.LeituraMemoriaFiscal(p.Data("DataInicial"), p.Data("DataFinal"), simplificada);
    else if (p.Tem("ReducaoInicial") && p.Tem("ReducaoFinal"))
        linhas =
            c.ecf.LeituraMemoriaFiscal(int(p.Inteiro("ReducaoInicial")), int(p.Inteiro("ReducaoFinal")), simplificada);
    else
        Recusa(kParametroAusente, QStringLiteral("intervalo da leitura ausente"));
    // With "S" in either case the lines become one text with CR LF between them, kept for a later
    // LeImpressao. Any other value, or none, prints them.
    if (p.Texto("Destino").trimmed().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        c.retornos[QStringLiteral("TextoImpressao")] = linhas.join(QStringLiteral("\r\n"));
    else
        c.ecf.ImprimeLeitura(linhas);
}

// What a command accepts and what it does: ExecutaNomeado checks the parameter list against the
// first before it runs the second.
struct Definicao {
    QList<Espec> parametros;
    std::function<void(Chamada&, const Parametros&)> acao;
};

// The table is built on the first call and shared from then on. Command names are matched exactly,
// unlike parameter names. A command whose table is empty refuses any parameter still in the list,
// so a caller has to clear the list between commands.
const std::map<QString, Definicao>& Comandos()
{
    static const std::map<QString, Definicao> comandos{
        {QStringLiteral("AbreCupomFiscal"),
         {{{"IdConsumidor", 7, false}},
          [](Chamada& c, const Parametros& p) {
              ExigeLivre(c);
              c.ecf.AbreCupom(p.Texto("IdConsumidor"));
          }}},
        {QStringLiteral("VendeItem"),
         {{{"CodAliquota", 4, true},
           {"CodProduto", 7, true},
           {"NomeProduto", 7, true},
           {"PrecoUnitario", 6, true},
           {"Quantidade", 6, true},
           {"Unidade", 7, false}},
          [](Chamada& c, const Parametros& p) {
              // The blank test ignores outer spaces, but the limit of 200 characters counts them.
              if (p.Texto("NomeProduto").trimmed().isEmpty() || p.Texto("NomeProduto").size() > 200)
                  Recusa(kParametroValor, QStringLiteral("descrição inválida"));
              simecf::NovoItem i;
              i.codigo = p.Texto("CodProduto");
              i.descricao = p.Texto("NomeProduto");
              // Cut to two characters; an absent unit goes on as empty text.
              i.unidade = p.Texto("Unidade").left(2);
              i.aliquota = Aliquota(p);
              // Quantity in thousandths: "1,5" becomes 1500.
              i.quantidadeMil = p.Escalado("Quantidade", 3);
              // The price keeps two places unless a third one matters: "3,50" gives 350 with 2
              // places, "3,459" gives 3459 with 3. A fourth significant decimal is refused by
              // Escalado. The number of places has to be settled before the price is scaled with
              // it.
              i.casas = p.Decimais("PrecoUnitario") > 2 ? 3 : 2;
              i.preco = p.Escalado("PrecoUnitario", i.casas);
              // The decimal type admits zero and a minus sign, so both are turned away here,
              // before the item reaches the printer.
              if (i.quantidadeMil <= 0 || i.preco <= 0)
                  Recusa(kParametroValor, QStringLiteral("quantidade ou preço inválido"));
              c.ecf.VendeItem(i);
          }}},
        {QStringLiteral("AcresceItemFiscal"),
         {{{"Cancelar", 0, true}, {"ValorAcrescimo", 6, true}},
          [](Chamada& c, const Parametros& p) {
              const qint64 valor = p.Escalado("ValorAcrescimo", 2);
              // This printer takes discounts only: a surcharge on an item is not kept by the sim.
              if (p.Flag("Cancelar") || valor >= 0)
                  Recusa(kParametroValor, QStringLiteral("acréscimo em item não suportado"));
              // The sign is turned round, as the discount is passed on as a positive amount:
              // "-1,50" is read as -150 and sent as 150.
              c.ecf.DescontoUltimoItem(-valor);
          }}},
        {QStringLiteral("CancelaItemFiscal"),
         {{{"NumItem", 4, true}},
          [](Chamada& c, const Parametros& p) {
              // The integer type admits zero and negatives, while items are counted from 1.
              if (p.Inteiro("NumItem") < 1)
                  Recusa(kParametroValor, QStringLiteral("item inválido"));
              c.ecf.CancelaItem(int(p.Inteiro("NumItem")));
          }}},
        {QStringLiteral("CancelaCupom"),
         {{},
          [](Chamada& c, const Parametros&) {
              // The non-fiscal document being filled is dropped: nothing of it was printed yet.
              if (c.memoria.naoFiscal) {
                  c.memoria.naoFiscal.reset();
                  return;
              }
              c.ecf.CancelaCupom();
          }}},
        {QStringLiteral("AcresceSubtotal"),
         {{{"Cancelar", 0, true}, {"ValorAcrescimo", 6, true}},
          [](Chamada& c, const Parametros& p) {
              const qint64 valor = p.Escalado("ValorAcrescimo", 2);
              // The sign is split off into the surcharge flag and the amount goes on without it:
              // "-2,00" gives false and 200, "5,00" gives true and 500.
              c.ecf.IniciaFechamento(valor > 0, false, valor < 0 ? -valor : valor);
          }}},
        {QStringLiteral("PagaCupom"),
         {{{"CodMeioPagamento", 4, false}, {"NomeMeioPagamento", 7, false}, {"Valor", 6, true}},
          [](Chamada& c, const Parametros& p) {
              const QString forma = FormaPorCodigo(c, p);
              const qint64 valor = p.Escalado("Valor", 2);
              if (c.memoria.naoFiscal) {
                  // For a non-fiscal document the payment is only noted down, and the printer
                  // hears of it at EncerraDocumento. The form is therefore checked now, so that an
                  // unknown one is refused at the payment itself.
                  if (c.ecf.IndiceForma(forma) < 0)
                      throw simecf::Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma não programada: ") + forma);
                  if (valor <= 0)
                      Recusa(kParametroValor, QStringLiteral("valor inválido"));
                  c.memoria.naoFiscal->pagamentos.append({forma, valor, 0});
                  return;
              }
              // A card of no value is taken and leaves nothing on paper.
              if (valor == 0 && c.estado.cupom)
                  return;
              // The first payment totals the coupon when no subtotal adjustment did.
              if (c.estado.cupom && c.estado.cupom->fase == QLatin1String("itens"))
                  c.ecf.IniciaFechamento(false, false, 0);
              c.ecf.EfetuaPagamento(forma, valor);
          }}},
        {QStringLiteral("EncerraDocumento"),
         {{{"TextoPromocional", 7, false}},
          [](Chamada& c, const Parametros& p) {
              // The document in DLLG2's memory is tried first, since docAberto does not show it.
              // When nothing else is open the call falls to the coupon, the one case that uses
              // TextoPromocional.
              if (c.memoria.naoFiscal) {
                  // A refusal in here leaves before the reset, so an underpaid document stays open
                  // and can take further payments.
                  ImprimeNaoFiscal(c, *c.memoria.naoFiscal);
                  c.memoria.naoFiscal.reset();
              } else if (c.estado.docAberto == QLatin1String("CDC")) {
                  const simecf::Documento& d = c.estado.documentos.last();
                  // Copied before the voucher is closed, so the copy holds its lines as they stood
                  // up to this point. ReimprimeViaCreditoDebito prints from it.
                  c.memoria.ultimoVinculado = d.linhas;
                  c.ecf.FechaVinculado();
              } else if (c.estado.docAberto == QLatin1String("RG")) {
                  c.ecf.FechaRelatorioGerencial();
              } else {
                  c.ecf.TerminaFechamento(p.Texto("TextoPromocional"));
              }
          }}},
        {QStringLiteral("AbreGaveta"), {{}, [](Chamada& c, const Parametros&) { c.ecf.AbreGaveta(); }}},
        {QStringLiteral("AbreCreditoDebito"),
         {{{"NomeMeioPagamento", 7, true}, {"Valor", 6, true}},
          [](Chamada& c, const Parametros& p) {
              // This much has to be checked here, because the pending non-fiscal document is not
              // part of the printer's state.
              if (c.memoria.naoFiscal)
                  throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("documento não fiscal aberto"));
              // A value of 0 links what the payment still has to cover.
              const qint64 valor = p.Escalado("Valor", 2);
              c.ecf.AbreVinculado(p.Texto("NomeMeioPagamento"),
                                  valor == 0 ? std::nullopt : std::optional<qint64>(valor), std::nullopt);
          }}},
        {QStringLiteral("ImprimeTexto"),
         {{{"TextoLivre", 7, true}},
          [](Chamada& c, const Parametros& p) {
              // The line comes padded to the columns; the paper shows no trailing blanks.
              QString linha = p.Texto("TextoLivre");
              // Blanks at the start stay, as they place the text on the line; a line of nothing
              // but blanks is still sent, as an empty one.
              while (linha.endsWith(u' '))
                  linha.chop(1);
              if (c.estado.docAberto == QLatin1String("CDC"))
                  c.ecf.UsaVinculado(linha);
              else if (c.estado.docAberto == QLatin1String("RG"))
                  c.ecf.RelatorioGerencial(linha);
              else
                  Recusa(kEstado, QStringLiteral("nenhum documento para o texto"));
          }}},
        {QStringLiteral("ReimprimeViaCreditoDebito"),
         {{},
          [](Chamada& c, const Parametros&) {
              const simecf::Estado& e = c.estado;
              // The voucher must still be the last document, because the second copy is added as
              // further lines and not as a document of its own. The test for an empty list has to
              // stand ahead of last().
              if (c.memoria.ultimoVinculado.isEmpty() || DocumentoAberto(c) || e.documentos.isEmpty()
                  || e.documentos.last().tipo != QLatin1String("CDC"))
                  Recusa(kEstado, QStringLiteral("nenhum comprovante a reimprimir"));
              if (e.papel == QLatin1String("fim"))
                  throw simecf::Recusa(Motivo::SemPapel, QStringLiteral("sem papel"));
              // The second copy belongs to the same voucher: no counter moves.
              c.Linha(QStringLiteral("SEGUNDA VIA"));
              for (const QString& linha : c.memoria.ultimoVinculado)
                  c.Linha(linha);
              // Allows one second copy per voucher: with the lines gone, a repeated call is
              // refused with kEstado.
              c.memoria.ultimoVinculado.clear();
          }}},
        {QStringLiteral("AbreCupomNaoFiscal"),
         {{},
          [](Chamada& c, const Parametros&) {
              ExigeLivre(c);
              // Opening sends nothing to the printer, so the paper is tested here; otherwise a
              // missing roll would show up only once the document had been paid.
              if (c.estado.papel == QLatin1String("fim"))
                  throw simecf::Recusa(Motivo::SemPapel, QStringLiteral("sem papel"));
              // Starts with totalizer 0 and no payments, which is how the later commands recognise
              // a document still without its item.
              c.memoria.naoFiscal = NaoFiscal{};
          }}},
        {QStringLiteral("EmiteItemNaoFiscal"),
         {{{"CodNaoFiscal", 4, true}, {"Valor", 6, true}},
          [](Chamada& c, const Parametros& p) {
              // A document takes a single item: once the totalizer is set, a second item is
              // refused the same way as one with no document open.
              if (!c.memoria.naoFiscal || c.memoria.naoFiscal->totalizador != 0)
                  throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento não fiscal aberto"));
              const qint64 n = p.Inteiro("CodNaoFiscal");
              // Codes count from 1 and a slot with a blank name counts as not programmed. The
              // range is tested before at(), which needs the list to have kNumNaoFiscais entries.
              if (n < 1 || n > simecf::kNumNaoFiscais || c.estado.naoFiscais.at(n - 1).trimmed().isEmpty())
                  Recusa(kNaoFiscal, QStringLiteral("totalizador não fiscal inexistente"));
              const qint64 valor = p.Escalado("Valor", 2);
              if (valor <= 0)
                  Recusa(kParametroValor, QStringLiteral("valor inválido"));
              c.memoria.naoFiscal->totalizador = int(n);
              c.memoria.naoFiscal->valor = valor;
          }}},
        {QStringLiteral("AbreGerencial"),
         {{{"CodGerencial", 4, true}},
          [](Chamada& c, const Parametros&) {
              ExigeLivre(c);
              // Starts the report with an empty line; the lines that follow come through
              // ImprimeTexto, which calls the same method while the report is open.
              c.ecf.RelatorioGerencial(QString());
          }}},
        {QStringLiteral("EmiteLeituraX"), {{}, [](Chamada& c, const Parametros&) { c.ecf.LeituraX(); }}},
        {QStringLiteral("EmiteReducaoZ"), {{}, [](Chamada& c, const Parametros&) { c.ecf.ReducaoZ(); }}},
        {QStringLiteral("AcertaHorarioVerao"), {{}, [](Chamada& c, const Parametros&) { c.ecf.TrocaHorarioVerao(); }}},
        {QStringLiteral("AvancaPapel"), {{{"Avanco", 4, true}}, [](Chamada&, const Parametros&) {}}},
        {QStringLiteral("EmiteLeituraMF"),
         {{{"ReducaoInicial", 4, false},
           {"ReducaoFinal", 4, false},
           {"DataInicial", 2, false},
           {"DataFinal", 2, false},
           {"LeituraSimplificada", 0, false},
           {"Destino", 7, false}},
          Leitura}},
        {QStringLiteral("LeImpressao"),
         {{},
          [](Chamada& c, const Parametros&) {
              // Taken from the memory the earlier command left, as this call's own return values
              // start out empty. Putting the text back among them lets it be fetched with
              // DLLG2_Retorno; with no text kept, the answer is empty.
              c.retornos[QStringLiteral("TextoImpressao")] =
                  MemoriaDllg2().retornos.value(QStringLiteral("TextoImpressao"));
          }}},
        {QStringLiteral("LeRegistrador"),
         {{{"NomeRegistrador", 7, true}},
          [](Chamada& c, const Parametros& p) { Registrador(c, p.Texto("NomeRegistrador")); }}},
    };
    return comandos;
}

} // namespace

int ExecutaNomeado(const QString& comando)
{
    // One copy serves both the logged arguments and the check, so the two cannot differ.
    const QList<Parametro> lista = MemoriaDllg2().parametros;
    QStringList argumentos;
    for (const Parametro& p : lista)
        argumentos << p.nome + u'=' + p.valor;
    // An empty command name is logged as "?", but the lookup still uses the empty name, finds
    // nothing and gives kComandoDesconhecido. Lookup and parameter check run inside the call, so
    // their refusals become the command's code like those of the printer.
    return ExecutaDllg2(comando.isEmpty() ? QStringLiteral("?") : comando, argumentos, [&](Chamada& c) {
        const auto it = Comandos().find(comando);
        if (it == Comandos().end())
            Recusa(kComandoDesconhecido, QStringLiteral("comando desconhecido: ") + comando);
        const Parametros p(lista, it->second.parametros);
        it->second.acao(c, p);
    });
}

} // namespace elgin
