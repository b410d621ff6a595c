// The tabs of the customer history beyond the receivables: sales, quotes, cheques,
// credits, exchanges, invoices and photos.
#include "closing/historico/HistoricoCli.h"

namespace historico {

namespace {

const QString kDuasCasas = QStringLiteral("#,##0.00");
const QString kTotal = QStringLiteral("####0.00");

} // namespace

// Lists the customer's sales by order item and adds up the totals from the same rows, so the
// labels and the grid cannot disagree. Both arguments are overwritten, whatever the caller left in
// them.
TGrade THistoricoCli::CarregaVendas(double& total, double& totalFaturado)
{
    // The left joins keep an order that has no items, or whose product or payment term is not
    // registered; its fields from those tables come back null. Any plain column added to this
    // select must also be added to the GROUP BY below.
    QString sql = QStringLiteral(
        "SELECT PEDIDOC.CODEMPRESA, PEDIDOC.DATAPEDIDO, PEDIDOC.DESCONTOVLR,\n"
        "       PEDIDOC.CODPRAZO || ' - ' || CONDPAG.DESCRICAO AS PRAZO, PEDIDOC.CODPEDIDO, PEDIDOI.CODPROD,\n"
        "       PRODUTO.DESCRICAO, PRODUTO.UNIDADESAIDA, PEDIDOI.QUANTIDADE, PEDIDOI.PRECOUNIT,\n"
        "       PEDIDOI.DESCONTOVLR AS DESCONTOITEM, PEDIDOC.DESCONTOPERC, PEDIDOI.ALIQIPI,\n"
        "       SUM(PEDIDOI.TOTALRATEADO) AS TOTALVENDA, PEDIDOC.FATURADO\n"
        "FROM PEDIDOC\n"
        "LEFT JOIN PEDIDOI ON (PEDIDOI.CODEMPRESA = PEDIDOC.CODEMPRESA AND PEDIDOI.TIPOPEDIDO = PEDIDOC.TIPOPEDIDO\n"
        "                  AND PEDIDOI.CODPEDIDO = PEDIDOC.CODPEDIDO)\n"
        "LEFT JOIN CDOPERC ON (CDOPERC.CODOPER = PEDIDOC.CODOPER)\n"
        "LEFT JOIN PRODUTO ON (PRODUTO.CODPROD = PEDIDOI.CODPROD)\n"
        "LEFT JOIN CONDPAG ON (CONDPAG.CODPRAZO = PEDIDOC.CODPRAZO)\n"
        "WHERE (PEDIDOC.CODCLIENTE = :PCODCLIENTE)\n");
    // The company condition belongs to the WHERE, so it has to be appended before the GROUP BY
    // text.
    sql += CondicaoEmpresa(QStringLiteral("PEDIDOC.CODEMPRESA"));
    // Item lines equal in every column listed here become one row, whose TOTALVENDA is the sum of
    // theirs.
    sql += QStringLiteral("GROUP BY PEDIDOC.DATAPEDIDO, PEDIDOC.CODPEDIDO, PEDIDOC.CODEMPRESA, PEDIDOC.DESCONTOVLR,\n"
                          "  PEDIDOC.CODPRAZO, CONDPAG.DESCRICAO, PEDIDOI.CODPROD, PRODUTO.DESCRICAO,\n"
                          "  PRODUTO.UNIDADESAIDA, PEDIDOI.QUANTIDADE, PEDIDOI.PRECOUNIT, PEDIDOI.DESCONTOVLR,\n"
                          "  PEDIDOC.DESCONTOPERC, PEDIDOI.ALIQIPI, PEDIDOC.FATURADO");
    // The company is passed only when the filter applies, the same rule that governs the condition
    // added to the text; the two must change together.
    const TLinhasSql l = Abre(sql, Parametros(FiltraEmpresa()));
    total = totalFaturado = 0;
    for (int i = 0; i < l.NumLinhas(); ++i) {
        const double venda = l.Valor(i, QStringLiteral("TOTALVENDA")).toDouble();
        total += venda;
        // Invoiced sales count in both totals: rows of 100 with "S" and 50 without it give total
        // 150 and totalFaturado 100.
        if (l.Valor(i, QStringLiteral("FATURADO")).toString() == QLatin1String("S"))
            totalFaturado += venda;
    }
    return MontaGrade(l, {{QStringLiteral("CODEMPRESA"), QStringLiteral("Emp"), {}},
                          {QStringLiteral("DATAPEDIDO"), QStringLiteral("Data Pedido"), QStringLiteral("d")},
                          {QStringLiteral("CODPEDIDO"), QStringLiteral("Pedido"), {}},
                          {QStringLiteral("FATURADO"), QStringLiteral("Fat."), {}},
                          {QStringLiteral("CODPROD"), QStringLiteral("Produto"), {}},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
                          {QStringLiteral("UNIDADESAIDA"), QStringLiteral("Unidade"), {}},
                          {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), kDuasCasas},
                          {QStringLiteral("PRECOUNIT"), QStringLiteral("Preço Venda"), kDuasCasas},
                          {QStringLiteral("ALIQIPI"), QStringLiteral("IPI"), kDuasCasas},
                          {QStringLiteral("TOTALVENDA"), QStringLiteral("Total"), kDuasCasas},
                          {QStringLiteral("PRAZO"), QStringLiteral("Prazo"), {}}});
}

// Lists the customer's quotes, one row each, with the installments spread over columns. With
// baixados false nothing is excluded: the list holds every quote, not only those still open.
TGrade THistoricoCli::CarregaOrcamentos(bool baixados)
{
    QString sql = QStringLiteral(
        "SELECT ORCCABE.CODEMPRESA, ORCCABE.CODORC, ORCCABE.DATAORCAMENTO, CONDPAG.DESCRICAO,\n"
        "       ORCCABE.VENCPARC01, ORCCABE.VLRPARC01, ORCCABE.VENCPARC02, ORCCABE.VLRPARC02,\n"
        "       ORCCABE.VENCPARC03, ORCCABE.VLRPARC03, ORCCABE.VENCPARC04, ORCCABE.VLRPARC04,\n"
        "       ORCCABE.VENCPARC05, ORCCABE.VLRPARC05, ORCCABE.VENCPARC06, ORCCABE.VLRPARC06,\n"
        "       ORCCABE.VENC1PARC, ORCCABE.NUMPARC, ORCCABE.VLRPARC, ORCCABE.TIPOPEDIDOEXP, ORCCABE.CODPEDIDOEXP,\n"
        "       ORCCABE.CODPRAZO2, ORCCABE.VLRPARC01_2, ORCCABE.VENCPARC01_2, ORCCABE.TOTALORCAMENTO\n"
        "FROM ORCCABE\n"
        "LEFT  JOIN CONDPAG ON  (ORCCABE.CODPRAZO  = CONDPAG.CODPRAZO)\n"
        "WHERE (ORCCABE.CODCLIENTE = :PCODCLIENTE)\n");
    sql += CondicaoEmpresa(QStringLiteral("ORCCABE.CODEMPRESA"));
    // Narrows the list to quotes that carry a CODIGOFEED. The condition starts with AND and
    // therefore relies on the WHERE already opened above.
    if (baixados)
        sql += QStringLiteral("AND ((ORCCABE.CODIGOFEED IS NOT NULL) AND (ORCCABE.CODIGOFEED <> ''))\n");
    // Has to stay the last piece of text, after both optional conditions.
    sql += QStringLiteral("ORDER BY ORCCABE.DATAORCAMENTO, ORCCABE.CODEMPRESA, ORCCABE.CODORC\n");
    // DESCRICAO comes from the join on CODPRAZO, so it describes the first term only. The columns
    // stand in the grid in the order they are appended.
    QList<TColuna> colunas{
        {QStringLiteral("CODEMPRESA"), QStringLiteral("EMP"), {}},
        {QStringLiteral("CODORC"), QStringLiteral("Orçamento"), {}},
        {QStringLiteral("DATAORCAMENTO"), QStringLiteral("Data Orc."), QStringLiteral("d")},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Prazo 1"), {}},
        {QStringLiteral("NUMPARC"), QStringLiteral("Nº de Parcelas"), {}},
        {QStringLiteral("VENC1PARC"), QStringLiteral("Venc. 1ª Parc do Financiamento"), QStringLiteral("d")},
        {QStringLiteral("VLRPARC"), QStringLiteral("Vlr da 1ª parc do Financiamento"), kDuasCasas}};
    // Builds the field names of the six installments: n = 3 gives VENCPARC03 and VLRPARC03. The
    // limit matches the pairs named in the select, so a seventh would have to be added there too;
    // the fixed 0 in the name only suits one digit.
    for (int n = 1; n <= 6; ++n) {
        colunas.append(
            {QStringLiteral("VENCPARC0%1").arg(n), QStringLiteral("Venc %1ª parcela").arg(n), QStringLiteral("d")});
        colunas.append({QStringLiteral("VLRPARC0%1").arg(n), QStringLiteral("Vlr da %1ª parcela").arg(n), kDuasCasas});
    }
    // The second term's description is not selected: the column stays empty, as always.
    colunas.append({{QStringLiteral("DESCRICAO2"), QStringLiteral("Prazo 2"), {}},
                    {QStringLiteral("VLRPARC01_2"), QStringLiteral("Valor 2º Prazo"), kDuasCasas},
                    {QStringLiteral("VENCPARC01_2"), QStringLiteral("Venc. 2º Prazo"), QStringLiteral("d")},
                    {QStringLiteral("TIPOPEDIDOEXP"), QStringLiteral("Tipo Docto."), {}},
                    {QStringLiteral("CODPEDIDOEXP"), QStringLiteral("Documento"), {}},
                    {QStringLiteral("TOTALORCAMENTO"), QStringLiteral("Total Orc."), kTotal}});
    return MontaGrade(Abre(sql, Parametros(FiltraEmpresa())), colunas);
}

namespace {

// Shared by the two item queries below, which must both return these field names. Quantities carry
// three decimals, so 1.5 is masked as 1.500, while prices carry two.
const QList<TColuna> kItensOrcamento{
    {QStringLiteral("CODORC"), QStringLiteral("Orçamento"), {}},
    {QStringLiteral("CODPROD"), QStringLiteral("Produto"), {}},
    {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), {}},
    {QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), QStringLiteral("####0.000")},
    {QStringLiteral("PRECOUNIT"), QStringLiteral("Preço Unit."), QStringLiteral("####0.00")}};

} // namespace

// Items of one quote, found by company and quote code together. The customer takes no part in the
// search, and empresa is the argument, not the till's company. The left join keeps an item whose
// product is no longer registered, with an empty description.
TGrade THistoricoCli::ItensOrcamento(const QString& empresa, const QString& codOrc)
{
    return MontaGrade(Abre(QStringLiteral("SELECT ORCITEM.CODORC, ORCITEM.CODPROD, PRODUTO.DESCRICAO,\n"
                                          "       ORCITEM.QUANTIDADE, ORCITEM.PRECOUNIT\n"
                                          "FROM ORCITEM\n"
                                          "LEFT JOIN PRODUTO ON (ORCITEM.CODPROD = PRODUTO.CODPROD)\n"
                                          "WHERE (ORCITEM.CODEMPRESA = :PCODEMPRESA)\n"
                                          "AND   (ORCITEM.CODORC     = :PCODORC)\n"),
                           {{QStringLiteral("PCODEMPRESA"), empresa}, {QStringLiteral("PCODORC"), codOrc}}),
                      kItensOrcamento);
}

// Like ItensOrcamento, but the quote must also belong to the current customer, otherwise the grid
// has no rows. Its inner joins drop an item whose product is not registered, which ItensOrcamento
// would still show.
TGrade THistoricoCli::ItensOrcamentoDoCliente(const QString& empresa, const QString& codOrc, bool baixados)
{
    // There is no WHERE: customer, company and quote are tested in the ON of the last join, which
    // for an inner join selects the same rows.
    QString sql = QStringLiteral("SELECT ORCITEM.CODORC, ORCITEM.CODPROD, PRODUTO.DESCRICAO,\n"
                                 "       ORCITEM.QUANTIDADE, ORCITEM.PRECOUNIT\n"
                                 "FROM ORCITEM\n"
                                 "INNER JOIN PRODUTO ON  PRODUTO.CODPROD    = ORCITEM.CODPROD\n"
                                 "INNER JOIN ORCCABE ON  ORCCABE.CODEMPRESA = ORCITEM.CODEMPRESA\n"
                                 "                   AND ORCCABE.CODORC     = ORCITEM.CODORC\n"
                                 "                   AND ORCCABE.CODCLIENTE = :PCODCLIENTE\n"
                                 "                   AND ORCITEM.CODEMPRESA = :PCODEMPRESA\n"
                                 "                   AND ORCITEM.CODORC     = :PCODORC\n");
    // Continues the ON clause the text above ends with. A WHERE or ORDER BY added to that text
    // would have to go after this piece.
    if (baixados)
        sql += QStringLiteral("AND (ORCCABE.CODIGOFEED IS NOT NULL)\n");
    // Starts from the customer alone, because the company to bind is the quote's, given by the
    // caller, and not the one the general filter would use.
    QVariantMap p = Parametros(false);
    p.insert(QStringLiteral("PCODEMPRESA"), empresa);
    p.insert(QStringLiteral("PCODORC"), codOrc);
    return MontaGrade(Abre(sql, p), kItensOrcamento);
}

// Tells whether this database's PRETERC has the columns for returned cheques. CarregaCheques and
// Cheques both ask it before naming those columns in a statement.
bool THistoricoCli::TemDevolvidos()
{
    // devolvidos_ is -1 until the first call, then 0 or 1 for the life of the object, so a column
    // created meanwhile is noticed only by a new THistoricoCli.
    if (devolvidos_ < 0) {
        // The condition 1=0 brings no rows; only the column names of the result matter.
        const TLinhasSql l = Abre(QStringLiteral("select * from PreTerc where (1=0)"));
        // Both columns are required: with only one of them the answer is no, since Cheques selects
        // the two together.
        devolvidos_ = l.TemCampo(QStringLiteral("CHDEVOLVIDO")) && l.TemCampo(QStringLiteral("CGCCPF")) ? 1 : 0;
    }
    return devolvidos_ == 1;
}

// Turns the chosen tab into an extra SQL condition and leaves the reading and the sum to Cheques.
// total is set on every path, including the one that runs no cheque query.
TGrade THistoricoCli::CarregaCheques(SubAbaCheques aba, double& total)
{
    switch (aba) {
    case SubAbaCheques::Baixados:
        return Cheques(QStringLiteral("AND (LANCADO = 'S')\n"), total);
    // The IS NULL test is needed because in SQL a null LANCADO is not <> 'S' either; without it
    // those cheques would appear in neither this tab nor the cleared one.
    case SubAbaCheques::NaoBaixados:
        return Cheques(QStringLiteral("AND (LANCADO <> 'S' OR LANCADO IS NULL)\n"), total);
    case SubAbaCheques::Devolvidos:
        // Without the column the condition below would name a field the table lacks. The tab is
        // then a grid without even captions, and the total is zeroed here because Cheques does not
        // run.
        if (!TemDevolvidos()) {
            total = 0;
            return {};
        }
        return Cheques(QStringLiteral("AND (CHDEVOLVIDO = 'S')\n"), total);
    // No condition: cleared and uncleared cheques together, returned ones included.
    case SubAbaCheques::Ambos:
        break;
    }
    return Cheques({}, total);
}

// Common reading of all cheque tabs. condicao is either empty or SQL text that starts with AND and
// ends in a line break, as it is glued to the WHERE; it carries no customer data, which is bound
// instead.
TGrade THistoricoCli::Cheques(const QString& condicao, double& total)
{
    // Decides both the extra fields of the select and the extra column of the grid, so the grid
    // never asks for a field that was not read.
    const bool extras = TemDevolvidos();
    // The %1 after VENDEDOR becomes the two optional columns, with their leading comma, or
    // nothing.
    QString sql = QStringLiteral("SELECT CODEMPRESA, CODBANCO, CODAGEN, CONTA, NUMCHEQUE, DT_EMISSAO,\n"
                                 "       DT_ENTRADA, VLRCHEQUE, CODCLIENTE, LANCADO, VENDEDOR%1\n"
                                 "FROM PRETERC\n"
                                 "WHERE (CODCLIENTE = :PCODCLIENTE)\n")
                      .arg(extras ? QStringLiteral(", CGCCPF, CHDEVOLVIDO") : QString());
    sql += CondicaoEmpresa(QStringLiteral("CODEMPRESA")) + condicao;
    const TLinhasSql l = Abre(sql, Parametros(FiltraEmpresa()));
    // Summed over the rows just read, so the total follows the tab and the company filter; a null
    // amount counts as 0.
    total = 0; // SomaCheques
    for (int i = 0; i < l.NumLinhas(); ++i)
        total += l.Valor(i, QStringLiteral("VLRCHEQUE")).toDouble();
    QList<TColuna> colunas{{QStringLiteral("CODEMPRESA"), QStringLiteral("Empresa"), {}},
                           {QStringLiteral("CODBANCO"), QStringLiteral("Banco"), {}},
                           {QStringLiteral("CODAGEN"), QStringLiteral("Agência"), {}},
                           {QStringLiteral("CONTA"), QStringLiteral("Conta"), {}},
                           {QStringLiteral("NUMCHEQUE"), QStringLiteral("Cheque"), {}},
                           {QStringLiteral("DT_EMISSAO"), QStringLiteral("Emissão"), QStringLiteral("d")},
                           {QStringLiteral("DT_ENTRADA"), QStringLiteral("Entrada"), QStringLiteral("d")},
                           {QStringLiteral("VLRCHEQUE"), QStringLiteral("Valor"), kDuasCasas},
                           {QStringLiteral("VENDEDOR"), QStringLiteral("Vendedor"), {}}};
    if (extras)
        colunas.append({QStringLiteral("CGCCPF"), QStringLiteral("CGC/CPF"), {}});
    return MontaGrade(l, colunas);
}

// Lists credits generated and used, then reads their totals in a second statement. The till's
// company is bound directly, without asking FiltraEmpresa, so opening the history to other
// branches does not widen this tab.
TGrade THistoricoCli::CarregaCreditos(double& gerado, double& aproveitado)
{
    const QVariantMap p{{QStringLiteral("PCliente"), cliente_}, {QStringLiteral("PEmpresa"), empresa_}};
    // Each half fills one amount column and leaves the other null: a 'C' record of 50 shows under
    // Gerado, an 'M' record of 20 under Aproveitado. The casts give the null columns a numeric
    // type that matches the other half. UNION ALL keeps two identical movements, which a plain
    // UNION would merge into one.
    const TLinhasSql l = Abre(
        QStringLiteral("SELECT CodEmpresa, DataMovimento, TipoDocumento, Documento, TipoRegistro, DocumentoBaixa,\n"
                       "       ValorMovimento AS ValorGerado, CAST(NULL AS DOUBLE PRECISION) AS ValorAproveitado\n"
                       "FROM Creditos\n"
                       "WHERE CodCliente = :PCliente AND CodEmpresa = :PEmpresa AND TipoRegistro = 'C'\n"
                       "  AND ValorMovimento <> 0\n"
                       "UNION ALL\n"
                       "SELECT CodEmpresa, DataMovimento, TipoDocumento, Documento, TipoRegistro, DocumentoBaixa,\n"
                       "       CAST(NULL AS DOUBLE PRECISION), ValorMovimento\n"
                       "FROM Creditos\n"
                       "WHERE CodCliente = :PCliente AND CodEmpresa = :PEmpresa AND TipoRegistro = 'M'\n"
                       "  AND ValorMovimento <> 0"),
        p);
    // Both totals come from the 'C' records: the used amount is their ValorAproveitado column, not
    // the sum of the 'M' rows listed in the grid.
    const TLinhasSql totais = Abre(QStringLiteral("SELECT SUM(ValorMovimento) AS TotalGerado,\n"
                                                  "       SUM(ValorAproveitado) AS TotalAproveitado\n"
                                                  "FROM Creditos\n"
                                                  "WHERE CodCliente = :PCliente AND CodEmpresa = :PEmpresa\n"
                                                  "  AND TipoRegistro = 'C'"),
                                   p);
    // A SUM without GROUP BY returns one row even for a customer without credits; its nulls become
    // 0 here.
    gerado = totais.Valor(0, QStringLiteral("TotalGerado")).toDouble();
    aproveitado = totais.Valor(0, QStringLiteral("TotalAproveitado")).toDouble();
    return MontaGrade(l, {{QStringLiteral("CodEmpresa"), QStringLiteral("Filial"), {}},
                          {QStringLiteral("DataMovimento"), QStringLiteral("Data"), QStringLiteral("d")},
                          {QStringLiteral("TipoDocumento"), QStringLiteral("Tipo"), {}},
                          {QStringLiteral("Documento"), QStringLiteral("Documento"), {}},
                          {QStringLiteral("TipoRegistro"), QStringLiteral("T.R."), {}},
                          {QStringLiteral("DocumentoBaixa"), QStringLiteral("Doc. Baixa"), {}},
                          {QStringLiteral("ValorGerado"), QStringLiteral("Gerado"), kDuasCasas},
                          {QStringLiteral("ValorAproveitado"), QStringLiteral("Aproveitado"), kDuasCasas}});
}

// Lists the orders that point to a sale through CodPedidoVenda, each with the values of the
// original order, the new sale and the exchange itself.
TGrade THistoricoCli::CarregaTrocas()
{
    // PedidoC is read in three roles: pc the exchange, po the original order, pv the sale. po and
    // pv must share the exchange's company and order type. They are left joins, so an exchange
    // whose original is not found stays listed with that value null. Parametros(true) always binds
    // the company, which this WHERE demands regardless of the branch filter.
    const TLinhasSql l = Abre(
        QStringLiteral("SELECT pc.TipoPedido, pc.DataPedido, pc.CodPedidoOriginal, po.TotalPedido AS ValorOriginal,\n"
                       "       pc.CodPedidoVenda, pv.TotalPedido AS ValorVenda, pc.CodPedido AS CodPedidoTroca,\n"
                       "       pc.TotalPedido AS ValorTroca\n"
                       "FROM PedidoC pc\n"
                       "LEFT JOIN PedidoC po ON (po.CodEmpresa = pc.CodEmpresa AND po.TipoPedido = pc.TipoPedido\n"
                       "                     AND po.CodPedido = pc.CodPedidoOriginal)\n"
                       "LEFT JOIN PedidoC pv ON (pv.CodEmpresa = pc.CodEmpresa AND pv.TipoPedido = pc.TipoPedido\n"
                       "                     AND pv.CodPedido = pc.CodPedidoVenda)\n"
                       "WHERE pc.CodEmpresa = :PCodEmpresa AND pc.CodCliente = :PCodCliente\n"
                       "  AND pc.CodPedidoVenda IS NOT NULL AND pc.CodPedidoVenda <> ''\n"
                       "ORDER BY pc.DataPedido"),
        Parametros(true));
    return MontaGrade(l, {{QStringLiteral("TipoPedido"), QStringLiteral("Tipo"), {}},
                          {QStringLiteral("DataPedido"), QStringLiteral("Data"), QStringLiteral("d")},
                          {QStringLiteral("CodPedidoOriginal"), QStringLiteral("Original"), {}},
                          {QStringLiteral("ValorOriginal"), QStringLiteral("Vl. Original"), kDuasCasas},
                          {QStringLiteral("CodPedidoVenda"), QStringLiteral("Venda"), {}},
                          {QStringLiteral("ValorVenda"), QStringLiteral("Vl. Venda"), kDuasCasas},
                          {QStringLiteral("CodPedidoTroca"), QStringLiteral("Troca"), {}},
                          {QStringLiteral("ValorTroca"), QStringLiteral("Vl. Troca"), kDuasCasas}});
}

// Lists the customer's invoices. With canceladas false the cancelled ones are still included, told
// apart by the Cancelado column; true leaves only those.
TGrade THistoricoCli::CarregaNotasFiscais(bool canceladas)
{
    QString sql =
        QStringLiteral("select nfsaidc.codempresa, nfsaidc.numnf, nfsaidc.serie, nfsaidc.dt_emissao,\n"
                       "       condpag.descricao, nfsaidc.descontoperc, nfsaidc.descontovlr, nfsaidc.totalicm,\n"
                       "       nfsaidc.cancelado, nfsaidc.totalnf, nfsaidc.anotacoes\n"
                       "from nfsaidc\n"
                       "left join condpag on nfsaidc.codprazo = condpag.codprazo\n"
                       "where (nfsaidc.codcliente = :PCODCLIENTE)\n");
    sql += CondicaoEmpresa(QStringLiteral("nfsaidc.codempresa"));
    if (canceladas)
        sql += QStringLiteral("and (nfsaidc.cancelado = 'S')\n");
    return MontaGrade(Abre(sql, Parametros(FiltraEmpresa())),
                      {{QStringLiteral("codempresa"), QStringLiteral("Cod. Empresa"), {}},
                       {QStringLiteral("numnf"), QStringLiteral("Nº NF"), {}},
                       {QStringLiteral("serie"), QStringLiteral("Série"), {}},
                       {QStringLiteral("dt_emissao"), QStringLiteral("Data Emissão"), QStringLiteral("d")},
                       {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                       {QStringLiteral("descontoperc"), QStringLiteral("Desconto Perc."), kTotal},
                       {QStringLiteral("descontovlr"), QStringLiteral("Desconto Vlr."), kTotal},
                       {QStringLiteral("totalicm"), QStringLiteral("Total ICM"), kTotal},
                       {QStringLiteral("totalnf"), QStringLiteral("Total Nf"), kTotal},
                       {QStringLiteral("cancelado"), QStringLiteral("Cancelado"), {}}});
}

// Items of one invoice. The three arguments are the key columns that CarregaNotasFiscais shows in
// each row, and the customer is not checked again here.
TGrade THistoricoCli::ItensNotaFiscal(const QString& empresa, const QString& numNf, const QString& serie)
{
    // The series is part of the invoice's key: number 10 of series 1 and of series 2 are two invoices.
    const TLinhasSql l = Abre(
        QStringLiteral("select nfsaidi.codempresa, nfsaidi.numnf, nfsaidi.serie, nfsaidi.codprod, produto.descricao,\n"
                       "       nfsaidi.codgrade, nfsaidi.unidadesaida, nfsaidi.quantidade, nfsaidi.precounit,\n"
                       "       nfsaidi.descontovlr, nfsaidi.baseicm, nfsaidi.aliqicm\n"
                       "from nfsaidi\n"
                       "left join produto on nfsaidi.codprod = produto.codprod\n"
                       "where (nfsaidi.codempresa = :PCODEMPRESA)\n"
                       "and   (nfsaidi.numnf      = :PNUMNF)\n"
                       "and   (nfsaidi.serie      = :PSERIE)"),
        {{QStringLiteral("PCODEMPRESA"), empresa},
         {QStringLiteral("PNUMNF"), numNf},
         {QStringLiteral("PSERIE"), serie}});
    return MontaGrade(l, {{QStringLiteral("codempresa"), QStringLiteral("Cod. Empresa"), {}},
                          {QStringLiteral("numnf"), QStringLiteral("Nº NF"), {}},
                          {QStringLiteral("serie"), QStringLiteral("Série"), {}},
                          {QStringLiteral("codprod"), QStringLiteral("Cod. Prod."), {}},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição"), {}},
                          {QStringLiteral("codgrade"), QStringLiteral("Cod. Grade"), {}},
                          {QStringLiteral("unidadesaida"), QStringLiteral("Unid. Saida"), {}},
                          {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), kTotal},
                          {QStringLiteral("precounit"), QStringLiteral("Vlr. Unitário"), kTotal},
                          {QStringLiteral("descontovlr"), QStringLiteral("Desconto Vlr."), kTotal},
                          {QStringLiteral("baseicm"), QStringLiteral("Base ICM"), kTotal},
                          {QStringLiteral("aliqicm"), QStringLiteral("Aliq. ICM"), kTotal}});
}

// The photo whose sequence is the aggregate (MIN, MAX) of those beyond the current one on
// the side of operador, or of all of them when none is there (or no operador).
TFoto THistoricoCli::Foto(const QString& operador, int atual, const QString& agregado)
{
    // The aggregate and, below, the operator go into the text because SQL cannot bind them as
    // parameters; the callers here pass only fixed literals. Customer and sequence are bound.
    const QString base =
        QStringLiteral("SELECT %1(SEQUENCIA) AS SEQUENCIA FROM FOTOCLIENTE WHERE (CODCLIENTE = :PCODCLIENTE)")
            .arg(agregado);
    // Stays null until a sequence is found. MIN and MAX over no rows still return one row holding
    // null, so the tests below look at the value and not at the number of rows.
    QVariant sequencia;
    if (!operador.isEmpty()) {
        QVariantMap p = Parametros(false);
        p.insert(QStringLiteral("PSEQUENCIA"), atual);
        sequencia = Abre(base + QStringLiteral(" AND SEQUENCIA %1 :PSEQUENCIA").arg(operador), p)
                        .Valor(0, QStringLiteral("SEQUENCIA"));
    }
    // The wrap-around. With photos 1, 3 and 7, going forward from 7 finds nothing above it, and
    // MIN over all gives 1; going back from 1 gives MAX, 7. A single photo leads back to itself.
    if (sequencia.isNull())
        sequencia = Abre(base, Parametros(false)).Valor(0, QStringLiteral("SEQUENCIA"));
    TFoto f;
    // Null even over all photos means the customer has none; the default TFoto has existe false.
    if (sequencia.isNull())
        return f;
    // The aggregate yields only a number, so the photo itself takes a second read, which brings
    // the image of this one row alone.
    QVariantMap p = Parametros(false);
    p.insert(QStringLiteral("PSEQUENCIA"), sequencia.toInt());
    const TLinhasSql l = Abre(
        QStringLiteral("SELECT * FROM FOTOCLIENTE WHERE (CODCLIENTE = :PCODCLIENTE) AND SEQUENCIA = :PSEQUENCIA"), p);
    // existe follows this second read, not the sequence found before it.
    f.existe = !l.Vazia();
    f.sequencia = sequencia.toInt();
    f.foto = l.Valor(0, QStringLiteral("Foto")).toByteArray();
    return f;
}

// The empty operator skips the neighbour search, so the 0 is not used and the lowest sequence is
// taken.
TFoto THistoricoCli::PrimeiraFoto()
{
    return Foto({}, 0, QStringLiteral("MIN"));
}

// The nearest one before is the highest sequence below the current: from 7, with 1 and 3 below it,
// MAX gives 3.
TFoto THistoricoCli::FotoAnterior(const TFoto& atual)
{
    // Without a current photo there is no place to move from; the argument goes back unchanged and
    // no statement runs.
    if (!atual.existe)
        return atual;
    return Foto(QStringLiteral("<"), atual.sequencia, QStringLiteral("MAX"));
}

// Mirror of FotoAnterior: the lowest sequence above the current one, so gaps left in the numbering
// do not matter.
TFoto THistoricoCli::FotoProxima(const TFoto& atual)
{
    if (!atual.existe)
        return atual;
    return Foto(QStringLiteral(">"), atual.sequencia, QStringLiteral("MIN"));
}

} // namespace historico
