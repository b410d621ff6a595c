/*
 * Reads a client's purchases, payment delays, receivables and movements through one SQL connection
 * and shapes them into summaries and display grids. Inicializa caches the settings and lookup
 * tables first, because the later loads take the company filter, interest terms, currency quotes
 * and payment forms from those members. CarregaHistorico then fills one summary step by step,
 * while CarregaVencimentos and CarregaMovimentos build row sets that MontaGrade turns into
 * formatted cells. The client queries also depend on cliente_, and the date rules on hoje_ and
 * movimento_, so these must be set before loading.
 */
#include "closing/historico/HistoricoCli.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/uDmPdvFisc.h"

namespace historico {

namespace {

// Carries the WHERE of the order queries, so whatever is appended must start with AND. The closing
// newline keeps the next fragment from running into it.
const QString kFaturado = QStringLiteral("WHERE PEDIDOC.FATURADO IS NOT NULL\n"
                                         "AND   PEDIDOC.FATURADO = 'S'\n");

// The mask picks the format: "d" means a date, any other non-empty mask a number, and an empty one
// trimmed text.
QString Celula(const QVariant& valor, const QString& mascara)
{
    // Must come before the conversions: a null number would otherwise convert to 0 and show as a
    // formatted zero instead of a blank cell.
    if (!valor.isValid() || valor.isNull())
        return {};
    if (mascara == QLatin1String("d"))
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (!mascara.isEmpty())
        return FormataMascaraBr(mascara, valor.toDouble());
    return valor.toString().trimmed();
}

// The purchases of a statement, in its order.
QList<TCompra> Compras(const TLinhasSql& l, const QString& data, const QString& codigo, const QString& total)
{
    // The column names are parameters because orders and quotes name their date, code and total
    // differently. A null total converts to 0.
    QList<TCompra> compras;
    for (int i = 0; i < l.NumLinhas(); ++i)
        compras.append({l.Valor(i, data).toDate(), l.Valor(i, codigo).toString(), l.Valor(i, total).toDouble()});
    return compras;
}

} // namespace

// Builds two pairs of parallel lists: titulos and numerica follow the columns, celulas and
// vermelha follow the rows. The source rows are kept beside the text, so fields that have no
// column stay available in grade.linhas.
TGrade MontaGrade(const TLinhasSql& linhas, const QList<TColuna>& colunas)
{
    TGrade grade;
    grade.linhas = linhas;
    for (const TColuna& c : colunas) {
        grade.titulos << c.titulo;
        // A column is numeric when it has a mask other than the date mark, the same split Celula
        // uses to format it.
        grade.numerica << (!c.mascara.isEmpty() && c.mascara != QLatin1String("d"));
    }
    for (int i = 0; i < linhas.NumLinhas(); ++i) {
        QStringList celulas;
        for (const TColuna& c : colunas)
            celulas << Celula(linhas.Valor(i, c.campo), c.mascara);
        grade.celulas << celulas;
        // Each row gets a mark, so vermelha stays as long as celulas. A caller with its own
        // colouring replaces the list afterwards.
        grade.vermelha << false;
    }
    return grade;
}

QString Dinheiro(double valor)
{
    return FormataMascaraBr(QStringLiteral("###,###,###,##0.00"), valor);
}

// Takes ownership of the connection. Abre and AlteraMedia3Meses dereference it without a test, so
// it must not be null.
THistoricoCli::THistoricoCli(std::unique_ptr<IConsultaSql> consulta, QString empresa)
    : consulta_(std::move(consulta)), empresa_(std::move(empresa))
{
}

// Prefers the server and falls back to the local database in three cases: the setting is not
// exactly "S", the server is unavailable, or no query object could be made for it.
std::unique_ptr<IConsultaSql> THistoricoCli::EscolheConexao(TDmPdvFisc& banco, const QString& histCliBdServ)
{
    // The setting is tested first, so the server's availability is not even asked for when the
    // setting is off.
    if (histCliBdServ == QLatin1String("S") && banco.ServidorDisponivel())
        if (auto servidor = NovaConsultaSql(banco.RetornaConexaoServidor()))
            return servidor;
    return NovaConsultaSql(banco.RetornaConexaoLocal());
}

TLinhasSql THistoricoCli::Abre(const QString& sql, const QVariantMap& parametros)
{
    return consulta_->Abre(sql, parametros);
}

// Has to run before the other loads. The tables are snapshots: a setting changed in the database
// later goes unnoticed until this runs again, except for ParaCad, which AlteraMedia3Meses reloads.
void THistoricoCli::Inicializa()
{
    filiais_ = Abre(QStringLiteral("SELECT * FROM Filiais"));
    paraRec_ = Abre(QStringLiteral("Select * From ParaRec"));
    idenMoe_ = Abre(QStringLiteral("SELECT CodMoeda, MultDiv FROM IdenMoe"));
    vlMoeda_ = Abre(QStringLiteral("SELECT CodMoeda, DataCotacao, ValorCotacao FROM VlMoeda"));
    tipoDoc_ = Abre(QStringLiteral("SELECT * FROM TipoDoc"));
    paraCad_ = Abre(QStringLiteral("Select AbrirComboFiliais, HistMedia3Meses From ParaCad"));
    forPgto_ = Abre(QStringLiteral("SELECT CodForma, DescForma FROM ForPgto"));
    paraTlm_ = Abre(QStringLiteral("select OrdemVctoHistoricoCli from ParaTlm"));
}

// The filter is on unless the setting is exactly "S", so a null or blank setting restricts the
// queries to empresa_.
bool THistoricoCli::FiltraEmpresa() const
{
    return paraCad_.Valor(0, QStringLiteral("AbrirComboFiliais")).toString() != QLatin1String("S");
}

// comEmpresa must agree with the SQL text: pass true only when the statement contains
// :PCODEMPRESA. Callers use FiltraEmpresa() for both, which keeps the placeholders and the bound
// values in step.
QVariantMap THistoricoCli::Parametros(bool comEmpresa) const
{
    QVariantMap p{{QStringLiteral("PCODCLIENTE"), cliente_}};
    if (comEmpresa)
        p.insert(QStringLiteral("PCODEMPRESA"), empresa_);
    return p;
}

// "AND (coluna = :PCODEMPRESA)\n" under the company filter, else nothing.
QString THistoricoCli::CondicaoEmpresa(const QString& coluna) const
{
    if (!FiltraEmpresa())
        return {};
    // Starts with AND, so it can only follow a statement that already has its WHERE, and ends with
    // a newline so the next fragment can be appended directly.
    return QStringLiteral("AND (%1 = :PCODEMPRESA)\n").arg(coluna);
}

TCabecalhoCliente THistoricoCli::CarregaCliente()
{
    TCabecalhoCliente c;
    const TLinhasSql l =
        Abre(QStringLiteral(
                 "Select Nome, Clibloqueado, Observacao, Dt_Cadastro From Cliente Where CodCliente = :PCodCliente"),
             {{QStringLiteral("PCodCliente"), cliente_}});
    // An unknown client returns before achado is set, so callers can tell it from a client whose
    // fields are merely blank.
    if (l.Vazia())
        return c;
    c.achado = true;
    c.nome = l.Valor(0, QStringLiteral("Nome")).toString();
    // Only "S" blocks: a null or any other mark leaves the client unblocked.
    c.bloqueado = l.Valor(0, QStringLiteral("Clibloqueado")).toString() == QLatin1String("S");
    c.observacao = l.Valor(0, QStringLiteral("Observacao")).toString();
    c.cadastro = l.Valor(0, QStringLiteral("Dt_Cadastro")).toDate();
    return c;
}

// The view decides only which purchases are summarised. Delays and protests belong to the client
// and are loaded for every view.
TResumoHistorico THistoricoCli::CarregaHistorico(VisaoHistorico visao)
{
    TResumoHistorico r;
    if (visao == VisaoHistorico::Pedido)
        CarregaPedidos(r);
    else if (visao == VisaoHistorico::Orcamento)
        CarregaOrcamentosHistorico(r);
    CarregaAtrasos(r);
    CarregaProtesto(r);
    return r;
}

void THistoricoCli::CarregaPedidos(TResumoHistorico& r)
{
    // Ordering by date and then by code gives orders of the same day a fixed sequence, which
    // Compras passes on unchanged to ResumeCompras.
    const TLinhasSql l = Abre(QStringLiteral("SELECT PEDIDOC.CODPEDIDO, PEDIDOC.DATAPEDIDO, PEDIDOC.DESCONTOVLR,\n"
                                             "PEDIDOC.TOTALPEDIDO AS TOTALVENDA\n"
                                             "FROM PEDIDOC\n")
                                  + kFaturado + CondicaoEmpresa(QStringLiteral("PEDIDOC.CODEMPRESA"))
                                  + QStringLiteral("AND (PEDIDOC.CODCLIENTE = :PCODCLIENTE)\n"
                                                   "ORDER BY PEDIDOC.DATAPEDIDO, PEDIDOC.CODPEDIDO\n"),
                              Parametros(FiltraEmpresa()));
    r.compras = ResumeCompras(
        Compras(l, QStringLiteral("DATAPEDIDO"), QStringLiteral("CODPEDIDO"), QStringLiteral("TOTALVENDA")));
    // Tells the reader of the summary that media was calculated. The quote view does not set it,
    // since it computes no average.
    r.temMedia = true;
    r.media = CalculaMedia();
}

// Chooses between two averages: the sum of the last 90 days, or the sum of all invoiced orders
// weighed against the registration date. Both count invoiced orders only, under the same company
// and client filter.
TMedia THistoricoCli::CalculaMedia()
{
    // The registration date is needed before any total is read, because it takes part in choosing
    // the average.
    const TCabecalhoCliente cliente = CarregaCliente();
    const QString filtro = CondicaoEmpresa(QStringLiteral("PEDIDOC.CODEMPRESA"))
                           + QStringLiteral("AND (PEDIDOC.CODCLIENTE = :PCODCLIENTE)\n");
    QVariantMap p = Parametros(FiltraEmpresa());
    if (UsaMedia3Meses(Media3Meses(), cliente.cadastro, hoje_)) {
        // The first day is included by the >= in the query: with hoje_ at 31 March 2024 the window
        // opens on 1 January 2024.
        p.insert(QStringLiteral("PDATAINI"), hoje_.addDays(-90));
        // An aggregate without GROUP BY returns one row with a null sum even when nothing matches.
        // The HAVING turns that case into an empty result.
        const TLinhasSql l =
            Abre(QStringLiteral("SELECT SUM(PEDIDOC.TOTALPEDIDO) AS MEDIA\nFROM PEDIDOC\n") + kFaturado + filtro
                     + QStringLiteral("AND (PEDIDOC.DATAPEDIDO >= :PDATAINI)\n"
                                      "HAVING COUNT(PEDIDOC.CODPEDIDO) <> 0"),
                 p);
        // The namespace qualifier is required: inside the class, the plain name finds the member
        // Media3Meses(), which takes no arguments and hides the free function.
        return historico::Media3Meses(l.Valor(0, QStringLiteral("MEDIA")).toDouble());
    }
    // DT_Cadastro is selected next to a sum, so it has to be in the GROUP BY. With one client
    // filtered it does not split the total.
    const TLinhasSql l = Abre(QStringLiteral("Select Sum(PedidoC.TotalPedido) As TotalPed, Cliente.DT_Cadastro\n"
                                             "From PedidoC\n"
                                             "Inner Join Cliente On (PedidoC.CodCliente = Cliente.CodCliente)\n")
                                  + kFaturado + filtro + QStringLiteral("Group By Cliente.DT_Cadastro"),
                              p);
    // A client without invoiced orders forms no group, so this relies on Valor accepting row 0 of
    // an empty result.
    return MediaGeral(l.Valor(0, QStringLiteral("TotalPed")).toDouble(),
                      l.Valor(0, QStringLiteral("DT_Cadastro")).toDate(), hoje_);
}

void THistoricoCli::CarregaOrcamentosHistorico(TResumoHistorico& r)
{
    // Only quotes with a CODIGOFEED are listed. That condition also supplies the WHERE that the
    // company and client conditions continue.
    const TLinhasSql l = Abre(QStringLiteral("SELECT CODORC, DATAORCAMENTO, TOTALORCAMENTO FROM ORCCABE\n"
                                             "WHERE (CODIGOFEED IS NOT NULL)\n")
                                  + CondicaoEmpresa(QStringLiteral("CODEMPRESA"))
                                  + QStringLiteral("AND (CODCLIENTE = :PCODCLIENTE)\nORDER BY DATAORCAMENTO"),
                              Parametros(FiltraEmpresa()));
    r.compras = ResumeCompras(
        Compras(l, QStringLiteral("DATAORCAMENTO"), QStringLiteral("CODORC"), QStringLiteral("TOTALORCAMENTO")));
}

// The update has no WHERE, so it changes the setting in every row of ParaCad. A summary already
// loaded keeps its old average until it is loaded again.
void THistoricoCli::AlteraMedia3Meses(bool tresMeses)
{
    consulta_->Executa(QStringLiteral("update ParaCad set HistMedia3Meses = :PHistMedia3Meses"),
                       {{QStringLiteral("PHistMedia3Meses"), tresMeses ? QStringLiteral("S") : QStringLiteral("N")}});
    // Refreshes the cached copy after the write. Both columns are needed, because FiltraEmpresa
    // reads AbrirComboFiliais from the same cache.
    paraCad_ = Abre(QStringLiteral("Select AbrirComboFiliais, HistMedia3Meses From ParaCad"));
}

namespace {

// The two halves of the delay statistics: open documents late today (the server's date),
// and settled ones paid after their due date. atraso is the condition on the delay.
QString UniaoAtrasos(const QString& campos, const QString& empresa, const QString& atraso, bool agrega)
{
    // Both expressions yield a delay in days, positive when late. This one needs only the
    // document, while the next uses the alias mr and so is valid only in the half that joins
    // MoviRec.
    const QString hoje = QStringLiteral("(CAST('TODAY' AS TIMESTAMP) - dr.Dt_Vencimento)");
    const QString pago = QStringLiteral("(mr.Dt_Movimento - dr.Dt_Vencimento)");
    // Builds the select list of one half. With agrega set, campos is ignored and the figures are
    // computed over that half's own delay expression; otherwise both halves return the same
    // campos, as a UNION requires.
    auto selecao = [&](const QString& atrasoExpr) {
        if (!agrega)
            return campos;
        return QStringLiteral("COUNT(dr.CodDocto) AS NumeroAtrasos, SUM(%1) AS TotalAtraso, MAX(%1) AS MaiorAtraso")
            .arg(atrasoExpr);
    };
    // UNION ALL: two halves with the same figures are two sets of documents, not one.
    return QStringLiteral("SELECT %1 FROM DocuRec dr\n"
                          "WHERE dr.CodCliente = :PCODCLIENTE %2\n"
                          "AND dr.Situacao IN ('1', '3', '5') AND %3 %4\n"
                          "UNION ALL\n"
                          "SELECT %5 FROM DocuRec dr\n"
                          "INNER JOIN MoviRec mr ON mr.CodEmpresa = dr.CodEmpresa AND mr.TipoDocto = dr.TipoDocto\n"
                          "  AND mr.CodDocto = dr.CodDocto AND mr.CodCliente = dr.CodCliente AND mr.TipoMov = '04'\n"
                          "WHERE dr.CodCliente = :PCODCLIENTE %2\n"
                          "AND dr.Situacao NOT IN ('1', '3', '5') AND %6 %4")
        .arg(selecao(hoje), empresa, hoje, atraso, selecao(pago), pago);
}

} // namespace

// Yields two rows, one per half, even for a client with no delays, because each half is an
// aggregate without GROUP BY. ResumeAtrasos has to merge them.
TLinhasSql THistoricoCli::AbreAtrasos()
{
    const QString empresa = FiltraEmpresa() ? QStringLiteral("AND dr.CodEmpresa = :PCODEMPRESA") : QString();
    return Abre(UniaoAtrasos({}, empresa, QStringLiteral("> 0"), true), Parametros(FiltraEmpresa()));
}

// Runs the same union with an equality test instead of "> 0", returning document keys rather than
// figures. Several documents may share the delay, and no ORDER BY settles which comes first.
TLinhasSql THistoricoCli::AbreDocumentoMaiorAtraso(int atraso)
{
    const QString empresa = FiltraEmpresa() ? QStringLiteral("AND dr.CodEmpresa = :PCODEMPRESA") : QString();
    QVariantMap p = Parametros(FiltraEmpresa());
    p.insert(QStringLiteral("PATRASO"), double(atraso));
    return Abre(UniaoAtrasos(QStringLiteral("dr.TipoDocto, dr.CodDocto"), empresa, QStringLiteral("= :PATRASO"), false),
                p);
}

void THistoricoCli::CarregaAtrasos(TResumoHistorico& r)
{
    // The order matters: the largest delay found here is the search value of the next query.
    r.atrasos = ResumeAtrasos(AbreAtrasos());
    const TLinhasSql doc = AbreDocumentoMaiorAtraso(r.atrasos.maior);
    r.documentoMaiorAtraso = DocumentoMaiorAtraso(doc.Valor(0, QStringLiteral("TipoDocto")).toString(),
                                                  doc.Valor(0, QStringLiteral("CodDocto")).toString());
}

void THistoricoCli::CarregaProtesto(TResumoHistorico& r)
{
    // Empty arguments mean no filter, so this reads the client's movements of all documents and
    // types, limited to empresa_ only under the company filter.
    const TLinhasSql l = AbreMovimentos(FiltraEmpresa() ? empresa_ : QString(), {}, {}, cliente_, {}, {});
    // Trimmed here and in the comparison below, so that padding in either column cannot spoil the
    // match.
    const QString cartorio = paraRec_.Valor(0, QStringLiteral("FORMAPGTOCARTORIO")).toString().trimmed();
    // The two flags are only ever raised and may come from different movements, so the scan does
    // not stop at the first hit.
    for (int i = 0; i < l.NumLinhas(); ++i) {
        if (l.Valor(i, QStringLiteral("TIPOMOV")).toString() == QLatin1String("03"))
            r.protestado = true;
        // An empty setting names no payment form: movements without one are not notary payments.
        if (!cartorio.isEmpty() && l.Valor(i, QStringLiteral("CODFORMAPGTO")).toString().trimmed() == cartorio)
            r.pagouCartorio = true;
    }
}

// Each empty argument drops its condition. With all of them empty the statement has no WHERE and
// reads the whole table, so callers should pass at least the client or a document.
TLinhasSql THistoricoCli::AbreMovimentos(const QString& empresa, const QString& tipoDocto, const QString& codDocto,
                                         const QString& cliente, const QString& tipoMov, const QString& ordem)
{
    const QList<std::pair<QString, QString>> filtros{{QStringLiteral("CODEMPRESA"), empresa},
                                                     {QStringLiteral("TIPODOCTO"), tipoDocto},
                                                     {QStringLiteral("CODDOCTO"), codDocto},
                                                     {QStringLiteral("CODCLIENTE"), cliente},
                                                     {QStringLiteral("TIPOMOV"), tipoMov}};
    QString sql = QStringLiteral("SELECT * FROM MOVIREC\n");
    QVariantMap p;
    for (const auto& [coluna, valor] : filtros) {
        if (valor.isEmpty())
            continue;
        // The empty parameter map doubles as the "first condition" mark, so the insert must stay
        // after this line. With company 01 and client 123 the text becomes WHERE (CODEMPRESA =
        // :PCODEMPRESA) followed by AND (CODCLIENTE = :PCODCLIENTE).
        sql += (p.isEmpty() ? QStringLiteral("WHERE ") : QStringLiteral("AND "))
               + QStringLiteral("(%1 = :P%1)\n").arg(coluna);
        p.insert(QStringLiteral("P") + coluna, valor);
    }
    // The order is one of ours, never the caller's text.
    if (ordem.compare(QLatin1String("Dt_Movimento"), Qt::CaseInsensitive) == 0)
        sql += QStringLiteral("ORDER BY Dt_Movimento");
    return Abre(sql, p);
}

TLinhasSql THistoricoCli::AbreDocumentos()
{
    // The left joins keep documents that have no bank or portfolio; inner joins would drop them
    // from the grid and from its total.
    QString sql = QStringLiteral("SELECT DOCUREC.*, BANCOS.NOMEBANCO, CARTEIR.DESCRICAO\n"
                                 "FROM DOCUREC\n"
                                 "LEFT JOIN CARTEIR ON CARTEIR.CODCART = DOCUREC.CODCART\n"
                                 "LEFT JOIN BANCOS  ON BANCOS.CODBANCO = DOCUREC.CODBANCO\n"
                                 "WHERE (DOCUREC.CODCLIENTE = :PCODCLIENTE)\n");
    if (FiltraEmpresa())
        sql += QStringLiteral("AND (DOCUREC.CODEMPRESA = :PCODEMPRESA)\n");
    // Any setting other than "V" leaves the statement without ORDER BY, so the rows come in
    // whatever order the database returns them.
    if (paraTlm_.Valor(0, QStringLiteral("OrdemVctoHistoricoCli")).toString() == QLatin1String("V"))
        sql += QStringLiteral("ORDER BY DOCUREC.DT_VENCIMENTO, DOCUREC.TIPODOCTO, DOCUREC.CODDOCTO");
    return Abre(sql, Parametros(FiltraEmpresa()));
}

// Sorting by date descending puts the latest movement of type 05 in row 0, the only row used. A
// null date means there was no such payment, the same value CarregaVencimentos starts from.
QDate THistoricoCli::UltimoPagamentoParcial(const QString& empresa, const QString& tipoDocto, const QString& codDocto)
{
    // A movement never reversed has no mark at all: a null is not a reversal.
    const TLinhasSql l = Abre(QStringLiteral("Select * from MoviRec\n"
                                             "Where (CodEmpresa = :pCodEmpresa)\n"
                                             "And (TipoDocto = :pTipoDocto)\n"
                                             "And (CodDocto = :pCodDocto)\n"
                                             "And (TipoMov = :pTipoMov)\n"
                                             "And (Estornado IS NULL OR Estornado <> 'S')\n"
                                             "Order by Dt_Movimento Desc"),
                              {{QStringLiteral("pCodEmpresa"), empresa},
                               {QStringLiteral("pTipoDocto"), tipoDocto},
                               {QStringLiteral("pCodDocto"), codDocto},
                               {QStringLiteral("pTipoMov"), QStringLiteral("05")}});
    return l.Valor(0, QStringLiteral("Dt_Movimento")).toDate();
}

// Lists the open documents with their value today, with and without interest, and returns their
// sum through totalGeral.
TGrade THistoricoCli::CarregaVencimentos(double& totalGeral)
{
    const TLinhasSql docs = AbreDocumentos();
    const QString tipoJuros = paraRec_.Valor(0, QStringLiteral("TipoJuros")).toString().left(1);
    const double taxa = paraRec_.Valor(0, QStringLiteral("TaxaJuros")).toDouble();
    const int carencia = int(paraRec_.Valor(0, QStringLiteral("CarenciaJuros")).toDouble());
    const bool contaParcial = paraRec_.Valor(0, QStringLiteral("TipoDiasJuros")).toString() == QLatin1String("1");
    TLinhasSql linhas;
    // These names are matched by position with the nine values appended per document below, so
    // both lists must change together.
    linhas.campos = {QStringLiteral("Emp"),       QStringLiteral("Vencimento"), QStringLiteral("TD"),
                     QStringLiteral("Documento"), QStringLiteral("Valor"),      QStringLiteral("ValorJuros"),
                     QStringLiteral("Emissao"),   QStringLiteral("Banco"),      QStringLiteral("Carteira")};
    TGrade grade;
    // Reset here because the caller's variable may still hold the total of an earlier load.
    totalGeral = 0;
    for (int i = 0; i < docs.NumLinhas(); ++i) {
        auto campo = [&](const char* nome) { return docs.Valor(i, QLatin1String(nome)); };
        const QString situacao = campo("SITUACAO").toString().trimmed();
        // The blank test is needed because contains() is true for an empty string. The codes 1, 3
        // and 5 are the ones the delay query also treats as open.
        if (situacao.isEmpty() || !QStringLiteral("135").contains(situacao))
            continue;
        const QDate vencimento = campo("DT_VENCIMENTO").toDate();
        // What is still owed: 1000 with a discount of 50, 200 paid and nothing returned leaves
        // 750. Null amounts convert to 0.
        const double aberto = campo("VALORDOCTO").toDouble() - campo("VALORDESC").toDouble()
                              - campo("VALORPAGO").toDouble() - campo("VALORDEVOL").toDouble();
        const QString moeda = campo("CODMOEDA").toString().trimmed();
        // A document without a currency is taken as already being in "01", the currency everything
        // is converted to, so that the total adds like amounts.
        const double valor = FConvMoeDbx(moeda.isEmpty() ? QStringLiteral("01") : moeda.left(2), QStringLiteral("01"),
                                         vlMoeda_, idenMoe_, movimento_, aberto);
        QDate parcial;
        // Each lookup costs a query, so it is made only when its date can matter: situation 3, the
        // setting that counts from the partial payment, and a due date already past.
        if (situacao == QLatin1String("3") && contaParcial && movimento_ > vencimento)
            parcial = UltimoPagamentoParcial(campo("CODEMPRESA").toString(), campo("TIPODOCTO").toString(),
                                             campo("CODDOCTO").toString());
        const int dias = DiasAtraso(movimento_, vencimento, parcial);
        // Documents that are not late skip the calculation and show the same amount in both value
        // columns.
        const double juros = dias > 0 ? FJuros(tipoJuros, valor, taxa, dias, carencia) : 0;
        // The total adds the converted open amounts without interest, so it matches the "Valor"
        // column and not "Vlr C/Juros".
        totalGeral += valor;
        // Joins code and name, so "12" and "Centro" give "12 - Centro". With both null only the
        // separator remains.
        auto junta = [](const QVariant& a, const QVariant& b) {
            return a.toString().trimmed() + QStringLiteral(" - ") + b.toString().trimmed();
        };
        linhas.linhas.append({campo("CODEMPRESA"), vencimento, campo("TIPODOCTO"), campo("CODDOCTO"), valor,
                              valor + juros, campo("DT_EMISSAO"), junta(campo("CODBANCO"), campo("NOMEBANCO")),
                              junta(campo("CODCART"), campo("DESCRICAO"))});
        // Appended only for documents that were kept, so the marks line up with linhas. The
        // validity test is needed because a null QDate compares as earlier than any valid date and
        // would turn the row red.
        grade.vermelha << (vencimento.isValid() && vencimento < movimento_);
    }
    const QString mascara = QStringLiteral("###,###,###,##0.00"); // as Dinheiro
    // Saved first because the assignment below replaces the whole grid, and MontaGrade marks every
    // row as not red.
    const QList<bool> vermelha = grade.vermelha;
    grade = MontaGrade(linhas, {{QStringLiteral("Emp"), QStringLiteral("Emp"), {}},
                                {QStringLiteral("Vencimento"), QStringLiteral("Vencimento"), QStringLiteral("d")},
                                {QStringLiteral("TD"), QStringLiteral("TD."), {}},
                                {QStringLiteral("Documento"), QStringLiteral("Documento"), {}},
                                {QStringLiteral("Valor"), QStringLiteral("Valor"), mascara},
                                {QStringLiteral("ValorJuros"), QStringLiteral("Vlr C/Juros"), mascara},
                                {QStringLiteral("Emissao"), QStringLiteral("Emissão"), QStringLiteral("d")},
                                {QStringLiteral("Banco"), QStringLiteral("Banco"), {}},
                                {QStringLiteral("Carteira"), QStringLiteral("Carteira"), {}}});
    grade.vermelha = vermelha;
    return grade;
}

TGrade THistoricoCli::CarregaMovimentos()
{
    // The order text must be this column name, in any letter case; AbreMovimentos ignores anything
    // else and leaves the rows unsorted.
    TLinhasSql l =
        AbreMovimentos(FiltraEmpresa() ? empresa_ : QString(), {}, {}, cliente_, {}, QStringLiteral("Dt_Movimento"));
    const TFuncoesVorpane& funcoes = *Funcoes();
    // The three names go at the end of campos, and the loop appends their values to each row in
    // the same order. Existing column positions do not move, so the lookups by name inside the
    // loop stay valid.
    l.campos << QStringLiteral("DESCTIPOMOV") << QStringLiteral("NATUREZA") << QStringLiteral("DESCFORMA");
    for (QVariantList& linha : l.linhas) {
        const QString tipo = linha.value(l.Coluna(QStringLiteral("TIPOMOV"))).toString();
        const QString forma = linha.value(l.Coluna(QStringLiteral("CODFORMAPGTO"))).toString().trimmed();
        QString descForma;
        // A movement without a payment form skips the search and keeps a blank description. There
        // is no break, so the last match would win if a code were repeated.
        for (int i = 0; i < forPgto_.NumLinhas() && !forma.isEmpty(); ++i)
            if (forPgto_.Valor(i, QStringLiteral("CodForma")).toString().trimmed() == forma)
                descForma = forPgto_.Valor(i, QStringLiteral("DescForma")).toString();
        linha << funcoes.DescricaoTipoMovimento(tipo) << funcoes.NaturezaTipoMovimento(tipo) << descForma;
    }
    // Only these columns are shown, but the grid's linhas still hold every MOVIREC field,
    // including the document keys.
    return MontaGrade(
        l, {{QStringLiteral("CODEMPRESA"), QStringLiteral("Emp."), {}},
            {QStringLiteral("DT_MOVIMENTO"), QStringLiteral("Data Movimento"), QStringLiteral("d")},
            {QStringLiteral("DT_VENCIMENTO"), QStringLiteral("Data Vencimento"), QStringLiteral("d")},
            {QStringLiteral("TIPODOCTO"), QStringLiteral("TD."), {}},
            {QStringLiteral("CODDOCTO"), QStringLiteral("Cod. Documento."), {}},
            {QStringLiteral("DESCTIPOMOV"), QStringLiteral("Tipo Movimento"), {}},
            {QStringLiteral("NATUREZA"), QStringLiteral("D/C"), {}},
            {QStringLiteral("VALORMOV"), QStringLiteral("Valor Movimento"), QStringLiteral("###,###,##0.00")},
            {QStringLiteral("DESCFORMA"), QStringLiteral("Forma de Pagamento"), {}}});
}

// The company comes from the caller and not from empresa_, because with the company filter off the
// grids also list documents of other companies. The client is always the current one.
QString THistoricoCli::AnotacoesDocumento(const QString& empresa, const QString& tipoDocto, const QString& codDocto)
{
    const TLinhasSql l = Abre(QStringLiteral("select docurec.anotacoes from docurec\n"
                                             "where docurec.codempresa = :pcodempresa\n"
                                             "  and docurec.codcliente = :pcodcliente\n"
                                             "  and docurec.tipodocto  = :ptipodocto\n"
                                             "  and docurec.coddocto   = :pcoddocto"),
                              {{QStringLiteral("pcodempresa"), empresa},
                               {QStringLiteral("pcodcliente"), cliente_},
                               {QStringLiteral("ptipodocto"), tipoDocto},
                               {QStringLiteral("pcoddocto"), codDocto}});
    // Null notes come back as an empty string, so the caller cannot tell them from blank ones.
    return l.Valor(0, QStringLiteral("anotacoes")).toString();
}

} // namespace historico
