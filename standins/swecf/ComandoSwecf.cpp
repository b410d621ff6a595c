/*
 * Carries out one parsed command frame on the simulated printer and prepares its text reply and
 * return code. Executa picks the action by quadro_.codigo, with quadro_.campos as arguments, and
 * leaves kOk or a query's answer in resposta_; a refusal leaves it as a simecf::Recusa exception.
 * Conclui then takes the outcome, with the state from before the command, and settles the reply.
 * sessao_ holds what must last between commands, such as the unsent lines of a reading and the
 * number of authentications. Some refusals come after a change, so the caller has to put the
 * loaded state back.
 */
#include "standins/swecf/ComandoSwecf.h"

#include "standins/simecf/ImpressoraSimulada.h"
#include "standins/swecf/NaoFiscalSwecf.h"
#include "standins/swecf/RespostasSwecf.h"

namespace swecf {
namespace {

using simecf::Motivo;

// Commands listed here, like .21 and .42, keep their own reply when paper is low; a new query left
// out would have its answer replaced in Conclui.
const QSet<QString> kConsultas{".22", ".27G", ".271", ".273", ".28", ".41S", ".43", "AbrePorta", "FechaPorta"};
// This set and the next only steer the wording TextoRecusa gives a Sequencia refusal.
const QSet<QString> kDoCupom{".01", ".02", ".03", ".04", ".11510000"};
const QSet<QString> kDentroDeDocumento{".10", ".12", ".05", ".080", ".08", ".07"};

simecf::Cupom& CupomNaFaseDeItens(simecf::Estado& e)
{
    if (!e.cupom || e.cupom->tipo != QLatin1String("cupom") || e.cupom->fase != QLatin1String("itens"))
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum cupom aberto na fase de itens"));
    return *e.cupom;
}

// Form codes count from 1: "01" is e.formas.at(0). Text that is no number turns into 0 and is
// refused like an unknown form.
QString Forma(const simecf::Estado& e, const QString& codigo)
{
    const int n = codigo.toInt();
    if (n < 1 || n > e.formas.size())
        throw simecf::Recusa(Motivo::FormaDesconhecida, QStringLiteral("forma de pagamento inexistente: ") + codigo);
    return e.formas.at(n - 1);
}

// Writes straight into the newest document, so one must already exist.
void AcrescentaLinha(simecf::Estado& e, const QString& linha)
{
    e.documentos.last().linhas.append(linha);
}

} // namespace

// This function and the two after it set reply and return code together: -6 here, 0 when no answer
// comes, -1 for an injected refusal. Conclui gives 1 for success.
int ComandoSwecf::CodigoDesligada() const
{
    resposta_ = kDesligada;
    return -6;
}

int ComandoSwecf::CodigoSemResposta() const
{
    resposta_ = kSemResposta;
    return 0;
}

int ComandoSwecf::RecusaInjetada(simecf::Estado&, int codigo)
{
    resposta_ = RespostaInjecao(codigo);
    return -1;
}

// Refuses with wording of its own: Conclui prefers textoRecusa_ to the text derived from the
// Motivo.
void ComandoSwecf::Recusa(const QString& texto)
{
    textoRecusa_ = texto;
    throw simecf::Recusa(Motivo::Parametro, texto);
}

bool ComandoSwecf::Imprime() const
{
    return !kConsultas.contains(quadro_.codigo) && quadro_.codigo != QLatin1String(".21")
           && quadro_.codigo != QLatin1String(".42");
}

void ComandoSwecf::Executa(simecf::Estado& e)
{
    // Cleared first, or the text of an earlier refusal would be given for this command.
    textoRecusa_.clear();
    resposta_ = kOk;
    // A frame that carries an error is refused before its fields are read by index.
    if (!quadro_.erro.isEmpty())
        Recusa(quadro_.erro);
    simecf::ImpressoraSimulada ecf(e);
    const QString& c = quadro_.codigo;
    const QStringList& f = quadro_.campos;
    if (c == QLatin1String(".17"))
        ecf.AbreCupom(QString());
    else if (c == QLatin1String(".01"))
        VendeItem(e);
    else if (c == QLatin1String(".02"))
        DescontoItem(e);
    else if (c == QLatin1String(".03"))
        ecf.IniciaFechamento(false, false, f.at(1).toLongLong());
    else if (c == QLatin1String(".11510000"))
        ecf.IniciaFechamento(true, false, f.at(0).toLongLong());
    else if (c == QLatin1String(".04")) {
        // CancelaItem takes 0 as the last item, so a 0 in the frame must not reach it.
        if (f.at(0).toInt() == 0)
            Recusa(QStringLiteral("ERRO-SEM OS DADOS DO ITEM NA MEMORIA"));
        ecf.CancelaItem(f.at(0).toInt());
    } else if (c == QLatin1String(".05"))
        ecf.CancelaCupom();
    else if (c == QLatin1String(".10"))
        Pagamento(e);
    else if (c == QLatin1String(".12"))
        Fecha(e);
    else if (c == QLatin1String(".13N"))
        ecf.LeituraX();
    else if (c == QLatin1String(".13S")) {
        // The X reading is followed by an empty report text, which leaves a report open for .080
        // lines until .08 or .12 ends it.
        ecf.LeituraX();
        ecf.RelatorioGerencial(QString());
    } else if (c == QLatin1String(".080")) {
        if (e.docAberto == QLatin1String("CDC"))
            ecf.UsaVinculado(f.at(0).trimmed());
        else
            ecf.RelatorioGerencial(f.at(0).trimmed()); // refused unless a report is open or can be
    } else if (c == QLatin1String(".08")) {
        // The IFS-9000 also ends the receivable's linked voucher with it.
        if (e.docAberto == QLatin1String("CDC"))
            ecf.FechaVinculado();
        else
            ecf.FechaRelatorioGerencial();
    } else if (c == QLatin1String(".14N")) {
        // The frame has to carry the printer's own current date, ddmmyy.
        if (f.at(0) != ecf.Agora().toString(QStringLiteral("ddMMyy")))
            Recusa(QString::fromUtf8(kTextos[20]));
        ecf.ReducaoZ();
    } else if (c == QLatin1String(".15") || c == QLatin1String(".41S"))
        Leitura(e);
    else if (c == QLatin1String(".1900")) {
        int coo = f.at(0).toInt();
        // The number may be just the last four digits: 2345 matches a last coupon 12345 and
        // becomes 12345. Without a match it is passed on as received.
        if (e.ultimoCupom && e.ultimoCupom->coo % 10000 == coo)
            coo = e.ultimoCupom->coo;
        ecf.AbreVinculado(Forma(e, f.at(1)), std::nullopt, coo);
    } else if (c == QLatin1String(".1901"))
        AbreNaoFiscal(e);
    else if (c == QLatin1String(".07"))
        RegistraNaoFiscal(e);
    else if (c == QLatin1String(".200N") || c == QLatin1String(".26")) {
        const bool primeira = c == QLatin1String(".200N");
        // .200N restarts the count at 1, so four .26 can follow. The count moves only after
        // Autentica has succeeded.
        if (!primeira && sessao_.autenticacoes >= 5)
            Recusa(QStringLiteral("ERRO-NUMERO DE AUTENTICACOES EXCEDE O LIMITE"));
        ecf.Autentica(QString());
        sessao_.autenticacoes = primeira ? 1 : sessao_.autenticacoes + 1;
    } else if (c == QLatin1String(".21") || c == QLatin1String(".42"))
        ecf.AbreGaveta();
    else if (c == QLatin1String(".22") || c == QLatin1String(".43"))
        resposta_ = e.gavetaAberta ? QByteArrayLiteral(".+G000}") : QByteArrayLiteral(".+G001}");
    else if (c == QLatin1String(".27G"))
        resposta_ = RespostaContadores(e);
    else if (c == QLatin1String(".271"))
        resposta_ = RespostaTotais(e);
    else if (c == QLatin1String(".273"))
        resposta_ = RespostaSerie(e);
    else if (c == QLatin1String(".28"))
        resposta_ = RespostaStatus(e);
    else if (c == QLatin1String(".36")) {
        // A pending change counts as made: with standard time and a change pending this is true,
        // so S is refused and another value withdraws the request.
        const bool verao = e.relogio.horarioVerao != e.relogio.trocaVeraoPendente;
        if ((f.at(0) == QLatin1String("S")) == verao)
            Recusa(QStringLiteral("ERRO-HORA VERAO-"));
        ecf.TrocaHorarioVerao();
    } else if (c != QLatin1String("AbrePorta") && c != QLatin1String("FechaPorta"))
        Recusa(QStringLiteral("ERRO-COMANDO NAO PERMITIDO"));
}

void ComandoSwecf::VendeItem(simecf::Estado& e)
{
    const QStringList& f = quadro_.campos;
    const QString tributo = f.at(5);
    simecf::NovoItem item;
    if (tributo == QLatin1String("F  ") || tributo == QLatin1String("I  ") || tributo == QLatin1String("N  "))
        item.aliquota = QString(2, tributo.at(0));
    else {
        const int n = tributo.mid(1).toInt();
        const bool iss = tributo.at(0) == u'S';
        // The range test comes before e.aliquotas.at, which needs a valid index, and the letter
        // must agree with the rate: S for ISS, T otherwise. The digit tests stop forms toInt would
        // take, such as "T 5".
        if ((!iss && tributo.at(0) != u'T') || n < 1 || n > e.aliquotas.size() || e.aliquotas.at(n - 1).iss != iss
            || !tributo.at(1).isDigit() || !tributo.at(2).isDigit())
            Recusa(QStringLiteral("ERRO-INDICADOR TRIB. INVALIDO"));
        item.aliquota = tributo.mid(1);
    }
    // The code field is zero-filled to its width; the printer prints the code itself.
    item.codigo = f.at(0);
    // One character is always left, so a code of zeros becomes "0".
    while (item.codigo.size() > 1 && item.codigo.startsWith(u'0'))
        item.codigo.remove(0, 1);
    item.quantidadeMil = f.at(1).toLongLong();
    // A leading ^ gives the price two decimals instead of three: 1250 is 12.50 with it and 1.250
    // without. The first character is dropped from the description either way.
    item.casas = f.at(4).startsWith(u'^') ? 2 : 3;
    item.preco = f.at(2).toLongLong();
    item.descricao = f.at(4).mid(1).trimmed();
    item.unidade = QStringLiteral("UN");
    if (item.quantidadeMil <= 0)
        Recusa(QStringLiteral("ERRO-QUANTIDADE INVALIDA"));
    simecf::ImpressoraSimulada(e).VendeItem(item);
    // Compared only after the sale, when the printer's own amount is known; a refusal here counts
    // on the caller restoring the state. For 1.500 x 3.333 = 4.9995 one side may say 499 and the
    // other 500, and that passes.
    const qint64 bruto = e.cupom->itens.last().bruto;
    // The printer checks the total against quantity x price, allowing the last cent of a
    // truncation the caller did and it did not (or the other way round).
    if (qAbs(bruto - f.at(3).toLongLong()) > 1)
        Recusa(QStringLiteral("ERRO- QUANT X UNIT. DIFERENTE"));
    if (!f.at(6).trimmed().isEmpty())
        AcrescentaLinha(e, f.at(6).trimmed());
}

void ComandoSwecf::DescontoItem(simecf::Estado& e)
{
    // Only the latest item can be discounted, and only once; if it is cancelled, the command does
    // not fall back to the item before it.
    simecf::Cupom& c = CupomNaFaseDeItens(e);
    if (c.itens.isEmpty() || c.itens.last().cancelado)
        Recusa(QStringLiteral("ERRO-DESC:NAO HOUVE LANCAMENTO"));
    simecf::Item& item = c.itens.last();
    if (item.desconto > 0)
        Recusa(QStringLiteral("ERRO-DESCONTO REPETIDO"));
    const qint64 valor = quadro_.campos.at(1).toLongLong();
    // The discount must leave something to pay: on an item of 1000 cents without surcharge, 999 is
    // the largest accepted.
    if (valor <= 0 || valor >= item.bruto + item.acrescimo)
        Recusa(QStringLiteral("ERRO-DESC: VALOR INVALIDO"));
    item.desconto = valor;
    AcrescentaLinha(e, QStringLiteral("    desconto item %1 -%2").arg(item.numero).arg(simecf::FormataValor(valor)));
}

void ComandoSwecf::Pagamento(simecf::Estado& e)
{
    if (e.docAberto == QLatin1String("CNF")) {
        PagaNaoFiscal(e);
        return;
    }
    simecf::ImpressoraSimulada ecf(e);
    // The first payment ends the items: this printer has no separate totalling command
    // when the subtotal is not adjusted.
    if (e.cupom && e.cupom->tipo == QLatin1String("cupom") && e.cupom->fase == QLatin1String("itens"))
        ecf.IniciaFechamento(false, false, 0);
    ecf.EfetuaPagamento(Forma(e, quadro_.campos.at(0)), quadro_.campos.at(1).toLongLong());
}

// One closing command serves four kinds of document; the branch depends on which is open, with the
// coupon tested first.
void ComandoSwecf::Fecha(simecf::Estado& e)
{
    simecf::ImpressoraSimulada ecf(e);
    if (e.cupom && e.cupom->tipo == QLatin1String("cupom")) {
        if (e.cupom->fase == QLatin1String("itens"))
            Recusa(QStringLiteral("ERRO-CUPOM NAO TOTALIZADO"));
        // Lines of an attribute character and up to 40 characters.
        const QString texto = quadro_.campos.at(1);
        QStringList linhas;
        // Steps of 41 skip the attribute: 82 characters give two lines, from positions 1-40 and
        // 42-81.
        for (qsizetype i = 0; i < texto.size(); i += 41)
            linhas.append(texto.mid(i + 1, 40).trimmed());
        // Blank lines at the end are dropped, those between texts stay.
        while (!linhas.isEmpty() && linhas.last().isEmpty())
            linhas.removeLast();
        ecf.TerminaFechamento(linhas.join(QStringLiteral("\r\n")));
    } else if (e.docAberto == QLatin1String("CDC"))
        ecf.FechaVinculado();
    else if (e.docAberto == QLatin1String("CNF")) {
        if (sessao_.naoFiscal.pago < sessao_.naoFiscal.aPagar)
            throw simecf::Recusa(Motivo::PagamentoInsuficiente, QStringLiteral("comprovante não pago"));
        NaoFiscalSwecf(e).Fecha();
    } else if (e.docAberto == QLatin1String("RG"))
        ecf.FechaRelatorioGerencial();
    else
        throw simecf::Recusa(Motivo::Sequencia, QStringLiteral("nenhum documento aberto"));
}

void ComandoSwecf::Leitura(simecf::Estado& e)
{
    if (quadro_.codigo == QLatin1String(".41S")) {
        // Each .41S hands out and removes one line; kFimLeitura answers once none is left.
        resposta_ = sessao_.leitura.isEmpty() ? kFimLeitura : RespostaLinha(sessao_.leitura.takeFirst());
        return;
    }
    simecf::ImpressoraSimulada ecf(e);
    const QStringList linhas =
        ecf.LeituraMemoriaFiscal(quadro_.campos.at(0).toInt(), quadro_.campos.at(1).toInt(), false);
    // An empty third field prints the reading. Otherwise it is kept in sessao_ for .41S and its
    // first line goes out now; the list is never empty, as LeituraDe writes heading and count in
    // any case.
    if (quadro_.campos.at(2).isEmpty()) {
        ecf.ImprimeLeitura(linhas);
        return;
    }
    sessao_.leitura = linhas;
    resposta_ = RespostaLinha(sessao_.leitura.takeFirst());
}

// Chooses the wording from the state before the command, because the command may have changed it
// by the time of the refusal: Pagamento, for one, ends the items phase before it looks up the
// form.
QString ComandoSwecf::TextoRecusa(const simecf::Estado& antes, const simecf::Recusa& recusa) const
{
    const QString& c = quadro_.codigo;
    const bool cupomAberto = antes.cupom && antes.cupom->tipo == QLatin1String("cupom");
    switch (recusa.motivo) {
    case Motivo::Sequencia:
        if (kDoCupom.contains(c))
            return cupomAberto ? QStringLiteral("ERRO-CUPOM TOTALIZADO") : QStringLiteral("ERRO-OPERACAO NAO ABERTA");
        // These codes need an open document, so their Sequencia refusal is worded as nothing open,
        // whatever antes holds.
        if (kDentroDeDocumento.contains(c))
            return QStringLiteral("ERRO-OPERACAO NAO ABERTA");
        if (antes.cupom)
            return QStringLiteral("ERRO-OPERACAO NAO ENCERRADA");
        if (!antes.docAberto.isEmpty())
            return QStringLiteral("ERRO-OPERACAO NAO FISCAL");
        return QStringLiteral("ERRO-COMANDO NAO PERMITIDO");
    case Motivo::Parametro:
    case Motivo::ChaveInexistente:
    case Motivo::Arquivo:
        return QStringLiteral("ERRO-VALOR INVALIDO");
    case Motivo::Aliquota:
        return QStringLiteral("ERRO-INDICADOR TRIB. INVALIDO");
    case Motivo::FormaDesconhecida:
        return QStringLiteral("ERRO-CODIGO INVALIDO");
    case Motivo::MemoriaLotada:
        return QStringLiteral("^MF: ERRO-MEMORIA FISCAL");
    case Motivo::CancelamentoNegado:
        return c == QLatin1String(".04") ? QStringLiteral("ERRO-SEM OS DADOS DO ITEM NA MEMORIA")
                                         : QStringLiteral("ERRO-CANC: NAO HOUVE LANCAMENTO");
    case Motivo::ReducaoPendente:
        return QStringLiteral("ENCERRAR O DIA !");
    case Motivo::DiaEncerrado:
        return c == QLatin1String(".14N") ? QStringLiteral("JA FEZ REDUCAO") : QStringLiteral("DIA ENCERRADO !!");
    case Motivo::PagamentoInsuficiente:
        return QStringLiteral("ERRO-CUPOM NAO TOTALIZADO");
    case Motivo::SemPapel:
        // Left without text: Conclui answers this case with a status reply of its own.
        break;
    }
    return {};
}

int ComandoSwecf::Conclui(simecf::Estado& e, const simecf::Estado& antes, const simecf::Recusa* recusa, bool semDigitos)
{
    int codigo = 1;
    if (recusa) {
        codigo = -1;
        // Out of paper the printer stops answering commands as if it were off-line.
        resposta_ = recusa->motivo == Motivo::SemPapel && textoRecusa_.isEmpty()
                        ? QByteArrayLiteral(".-P111}")
                        : RespostaTexto(textoRecusa_.isEmpty() ? TextoRecusa(antes, *recusa) : textoRecusa_);
    } else if (Imprime() && e.papel == QLatin1String("pouco"))
        resposta_ = ".-P555}";
    // Done last, so it applies to whichever reply was chosen above.
    if (semDigitos)
        resposta_ = simecf::SemDigitos(resposta_);
    return codigo;
}

} // namespace swecf
