// Search grids, lookup lists, the groups of a sale, the day's report by group and the
// background picture on table files.
#include "core/registros/classRelGerencial.h"
#include "data/exchange/ModeloTabelaDbf.h"
#include "data/exchange/TabelaAberta.h"

#include <QtCore/QAbstractItemModel>

#include "VendaLoja.h"

namespace {

using namespace vendaloja;

// Adds to the sale fixture helpers of two kinds: some write cities, groups and products straight
// into the table set, the others read a search grid back as a list of strings. Most tests seed
// first and call Constroi afterwards, so the module opens tables that already hold the rows.
class PesquisasDbf : public VendaLoja {
protected:
    // The column of the field, by the model's headers.
    static int Coluna(const QAbstractItemModel& m, const char* campo)
    {
        for (int c = 0; c < m.columnCount(); ++c) {
            // Headers are compared without regard to case because the tests spell fields as
            // "Descricao" or "CODPRAZO" while the model is free to use its own spelling.
            if (m.headerData(c, Qt::Horizontal).toString().compare(T(campo), Qt::CaseInsensitive) == 0)
                return c;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so the caller goes
        // on with column -1.
        ADD_FAILURE() << "sem a coluna " << campo;
        return -1;
    }

    // The field of every row, reading the pages the grid would ask for as it scrolls.
    static QStringList Todas(QAbstractItemModel* m, const char* campo)
    {
        // A function that returns a value cannot use ASSERT_TRUE, so the null model is reported
        // here and the next line returns an empty list before it is dereferenced.
        EXPECT_TRUE(m);
        if (!m)
            return {};
        // rowCount counts just the rows loaded so far; without this loop a list longer than one
        // page would be compared by its first page alone.
        while (m->canFetchMore({}))
            m->fetchMore({});
        QStringList r;
        const int c = Coluna(*m, campo);
        for (int l = 0; l < m->rowCount(); ++l)
            r.append(m->index(l, c).data().toString());
        return r;
    }

    void Cidade(const char* codigo, const char* nome, const char* estado)
    {
        // The name goes into both NOME and CIDADE, so a reader of either field finds the same
        // text; the lookup list shows Cidade.
        conjunto->Inclui(
            T("Cidades"),
            {{T("CODCIDADE"), T(codigo)}, {T("NOME"), T(nome)}, {T("CIDADE"), T(nome)}, {T("ESTADO"), T(estado)}});
    }

    void Grupo(const char* codigo, const char* descricao)
    {
        conjunto->Inclui(T("ProdGru"), {{T("CODGRUPO"), T(codigo)}, {T("DESCRICAO"), T(descricao)}});
    }

    void ProdutoDoGrupo(const char* codigo, const char* descricao, const char* grupo, const char* subGrupo = "")
    {
        conjunto->Inclui(T("Produto"), {{T("CODPROD"), T(codigo)},
                                        {T("DESCRICAO"), T(descricao)},
                                        {T("CODGRUPO"), T(grupo)},
                                        {T("SUBGRUPO"), T(subGrupo)},
                                        {T("PRECO"), 1.0}});
    }
};

QString DescricaoGerada(int i)
{
    // 7 and 26 share no factor, so 26 consecutive numbers give 26 different first letters and the
    // record order is far from alphabetical: 0 gives "AITEM 000000", 1 gives "HITEM 000001", 24
    // gives "MITEM 000024" (168 % 26 = 12). The six padded digits make text order equal number
    // order within a letter.
    return QString(QChar(u'A' + (i * 7) % 26)) + QStringLiteral("ITEM %1").arg(i, 6, 10, QLatin1Char('0'));
}

TEST_F(PesquisasDbf, ProdutosAbremNaDescricaoMaisProximaLendoUmaPagina)
{
    constexpr int kProdutos = 100000;
    // Adding 10 steps past the codes 00000 to 00009, where the shop's own products are: i = 0
    // becomes "0000A" and the last, i = 99999, becomes "02561".
    conjunto->IncluiVarios(T("Produto"), kProdutos, [](int i) {
        // Five characters hold 100 000 codes in base 36, none of them the shop's own.
        return dbf::Valores{{T("CODPROD"), QString::number(i + 10, 36).toUpper().rightJustified(5, u'0')},
                            {T("DESCRICAO"), DescricaoGerada(i)},
                            {T("CODGRUPO"), T("02")},
                            {T("PRECO"), 1.0}};
    });
    // The expected order is worked out apart from the index, from the same generator. One number
    // in 26 gives an M, about 3,800 descriptions, and the list has to cover the two pages compared
    // below.
    QStringList comM;
    for (int i = 0; i < kProdutos; ++i) {
        if (DescricaoGerada(i).startsWith(u'M'))
            comM.append(DescricaoGerada(i));
    }
    std::sort(comM.begin(), comM.end());
    Constroi();

    // The text is in lower case and the descriptions in capitals, so this also checks that the
    // search ignores case.
    QAbstractItemModel* m = dm->PesquisaProdutos(T("m"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rowCount(), TModeloTabelaDbf::kPagina) << "uma página, não a tabela";
    EXPECT_TRUE(m->canFetchMore({}));
    const int descricao = Coluna(*m, "Descricao");
    EXPECT_EQ(m->index(0, descricao).data().toString(), comM.first());
    // The second page has to continue exactly where the first ended; a repeated or skipped row at
    // the seam would shift the comparison with comM that follows.
    m->fetchMore({});
    ASSERT_EQ(m->rowCount(), 2 * TModeloTabelaDbf::kPagina);
    for (int l = 0; l < m->rowCount(); ++l)
        EXPECT_EQ(m->index(l, descricao).data().toString(), comM[l]) << l;

    // The nearest row when no description starts with the text: the next one.
    m = dm->PesquisaProdutos(T("MZ"));
    // The generated M descriptions begin with "MITEM", which sorts before "MZ", so the search runs
    // past them all and lands on the first N.
    EXPECT_EQ(m->index(0, Coluna(*m, "Descricao")).data().toString().left(1), T("N"));
}

TEST_F(PesquisasDbf, CaractereDuzentosECinquentaECincoAbreNaPrimeiraLinhaSemExcluidosNemGruposOcultos)
{
    // The parameter row is changed before Constroi. It names groups 03 and 07, the groups of the
    // two products added next, and neither product may appear in the grids below.
    dbf::TabelaDbf(conjunto->Arquivo(T("Paramet")), T("Paramet")).Altera(1, {{T("NLISTGRPRO"), T("03;07")}});
    ProdutoDoGrupo("00006", "DOCE", "03");
    ProdutoDoGrupo("00007", "AVEIA", "07");
    dbf::TabelaDbf(conjunto->Arquivo(T("Produto")), T("Produto")).Exclui(2); // FEIJAO
    Constroi();
    // As ordinary text this character would sort after the letters and open the grid at its end;
    // the searches take it as a request for the first row.
    const QString c255(QChar(255));
    // A search lists from the nearest row to the end of the order, not just the matches: B brings
    // BIA and also CONSUMIDOR. D comes out empty because DOCE is in a hidden group and FEIJAO is
    // deleted, which leaves nothing after the C product. The searches are plain function pointers,
    // so the lambdas capture nothing and receive the module as an argument.
    const struct {
        const char* nome;
        QAbstractItemModel* (*pesquisa)(TDmDBF&, const QString&);
        QString texto;
        const char* campo;
        QStringList linhas;
    } casos[] = {
        {"produtos, todos",
         [](TDmDBF& d, const QString& t) { return d.PesquisaProdutos(t); },
         c255,
         "CodProd",
         {"00001", "00003", "00004", "00005"}},
        {"produtos de C",
         [](TDmDBF& d, const QString& t) { return d.PesquisaProdutos(t); },
         T("C"),
         "CodProd",
         {"00005"}},
        {"produtos de D", [](TDmDBF& d, const QString& t) { return d.PesquisaProdutos(t); }, T("D"), "CodProd", {}},
        {"código de barras",
         [](TDmDBF& d, const QString& t) { return d.PesquisaProdutosCodigo(t); },
         T("789"),
         "CodProd",
         {"00001"}},
        {"clientes, todos",
         [](TDmDBF& d, const QString& t) { return d.PesquisaClientes(TColunaCliente::Nome(), t); },
         c255,
         "Nome",
         {"ANA", "BIA", "CONSUMIDOR"}},
        {"clientes de B",
         [](TDmDBF& d, const QString& t) { return d.PesquisaClientes(TColunaCliente::Nome(), t); },
         T("B"),
         "Nome",
         {"BIA", "CONSUMIDOR"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(Todas(c.pesquisa(*dm, c.texto), c.campo), c.linhas);
    }
    // The module's own position is the operations': a grid never moved it.
    EXPECT_TRUE(dm->BuscaProduto(T("7891000000011")));
}

TEST_F(PesquisasDbf, CidadesDoEstadoSoNaListaEClienteDeOutroEstadoAindaAchaASua)
{
    // The cities are written out of name order and with the two states mixed, so neither the
    // sorting nor the state filter can pass by accident of record order.
    Cidade("00001", "SAO PAULO", "SP");
    Cidade("00002", "RIO DE JANEIRO", "RJ");
    Cidade("00003", "CAMPINAS", "SP");
    conjunto->Inclui(T("Cliente"), {{T("CODCLIENTE"), T("00020")},
                                    {T("NOME"), T("CARIOCA")},
                                    {T("ESTADO"), T("RJ")},
                                    {T("CODCIDADE"), T("00002")},
                                    {T("ATIVADO"), T("S")}});
    Constroi();
    const TDescricaoLookup sp = dm->ConfiguraLookupCidades(T("SP"));
    EXPECT_EQ(sp.campoChave, T("CodCidade"));
    EXPECT_EQ(sp.camposLista, T("Cidade"));
    EXPECT_EQ(Todas(sp.fonte, "Cidade"), (QStringList{"CAMPINAS", "SAO PAULO"}));
    // The lookup was just narrowed to SP, yet this client's city is in RJ: the filter must stay
    // with the list and not reach the client's own search. The code is also given short, "20" for
    // the stored "00020".
    std::unique_ptr<TCliente> carioca = dm->BuscaCliente(T("20"));
    ASSERT_TRUE(carioca);
    EXPECT_EQ(carioca->GetDescCidade(), T("RIO DE JANEIRO"));
    // The whole table comes back by state and then by name: RIO DE JANEIRO of RJ first, then
    // CAMPINAS and SAO PAULO of SP. By name alone 00003 would lead.
    EXPECT_EQ(Todas(dm->RetornaDsCidades(T("#255")), "CodCidade"), (QStringList{"00002", "00003", "00001"}));
}

TEST_F(PesquisasDbf, ListasDosDialogosComChaveECampos)
{
    // ZECA is written before ALICE, so a list left in record order would give 00002 first and
    // fail.
    conjunto->Inclui(T("VendEnd"), {{T("CODVEND"), T("00002")}, {T("NOME"), T("ZECA")}, {T("NOMEVEND"), T("ZECA")}});
    conjunto->Inclui(T("VendEnd"), {{T("CODVEND"), T("00001")}, {T("NOME"), T("ALICE")}, {T("NOMEVEND"), T("ALICE")}});
    // The set holds the terms 01 ("30 DIAS") and the administrator 01 (Bandeira 1) already.
    conjunto->Inclui(T("CondPag"),
                     {{T("CODPRAZO"), T("00")}, {T("DESCRICAO"), T("A VISTA")}, {T("DESCPRAZO"), T("A VISTA")}});
    conjunto->Inclui(T("Conveni"), {{T("CODCONV"), T("0001")}, {T("DESCRICAO"), T("SINDICATO")}});
    // Only administrator 01, of Bandeira 1, is expected in the card list; this one, with Bandeira
    // 9, is there to be left out.
    conjunto->Inclui(T("CardAdm"), {{T("ADMINISTRA"), T("02")}, {T("BANDEIRA"), T("9")}, {T("DESCRICAO"), T("LOJA")}});
    Constroi();
    // The four lookups are configured while the array is built and read only in the loop
    // afterwards, so configuring one must not disturb the model of another. In the terms, "30
    // DIAS" comes before "A VISTA" because digits sort before letters, which puts code 01 ahead of
    // 00.
    const struct {
        const char* nome;
        TDescricaoLookup lookup;
        const char* chave;
        const char* lista;
        QStringList chaves;
    } casos[] = {
        {"vendedores por nome", dm->ConfiguraLookupVendedores(), "CodVend", "CodVend;NomeVend", {"00001", "00002"}},
        {"prazos por descrição", dm->ConfiguraLookupCondPag(), "CODPRAZO", "DescPrazo", {"01", "00"}},
        {"convênios", dm->ConfiguraLookupConvenios(), "CodConv", "Descricao", {"0001"}},
        {"cartões das bandeiras aceitas", dm->ConfiguraLookupCartoes(), "Administra", "Descricao", {"01"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.lookup.campoChave, T(c.chave));
        EXPECT_EQ(c.lookup.camposLista, T(c.lista));
        // The key field does double duty: it is the expected campoChave and also the column read
        // from the list.
        EXPECT_EQ(Todas(c.lookup.fonte, c.chave), c.chaves);
    }
    EXPECT_EQ(Todas(dm->AbreCondPag(), "CodPrazo"), (QStringList{"01", "00"})) << "a tabela, na ordem dos registros";
}

QStringList Titulos(const QList<TColunaGrade>& colunas)
{
    QStringList r;
    for (const TColunaGrade& c : colunas)
        r.append(c.campo + u'=' + c.titulo);
    return r;
}

TEST_F(PesquisasDbf, ColunasDasPesquisasDoGetConfiOuAsPadrao)
{
    Constroi();
    // With no GetConfi rows for the two searches, both fall back to their default columns.
    EXPECT_EQ(Titulos(dm->MontaColunasPesqProduto()),
              (QStringList{T("CodProd=Código"), T("Descricao=Descrição"), T("Preco=Preço")}));
    EXPECT_EQ(Titulos(dm->MontaColunasPesqCliente()), (QStringList{T("CodCliente=Código"), T("Nome=Razão Social")}));
    // Rows of the two searches are interleaved, and each search must pick its own in record order.
    // One configured row is enough to replace the defaults, so Preco disappears, and CALCULADO
    // yields no column. The rows are added after Constroi, so the columns have to be read at the
    // call and not kept from the start.
    const char* linhas[][3] = {{"CLIENTE", "NOME", "Nome"},
                               {"PRODUTO", "CODPROD", "Cód."},
                               {"PRODUTO", "CALCULADO", "Total"},
                               {"CLIENTE", "FONE", "Fone"},
                               {"PRODUTO", "DESCRICAO", "Produto"}};
    for (const auto& l : linhas)
        conjunto->Inclui(T("GetConfi"), {{T("ARQUIVO"), T(l[0])}, {T("CAMPO"), T(l[1])}, {T("CABECALHO"), T(l[2])}});
    EXPECT_EQ(Titulos(dm->MontaColunasPesqProduto()), (QStringList{T("CODPROD=Cód."), T("DESCRICAO=Produto")}));
    EXPECT_EQ(Titulos(dm->MontaColunasPesqCliente()), (QStringList{T("NOME=Nome"), T("FONE=Fone")}));
}

TEST_F(PesquisasDbf, GruposDosItensCadaUmUmaVez)
{
    Grupo("01", "COMBUSTIVEIS");
    Grupo("02", "MERCEARIA");
    ProdutoDoGrupo("00010", "GASOLINA", "01");
    Constroi();
    // The groups come out in order of first appearance: 00001 brings MERCEARIA, 00010
    // COMBUSTIVEIS, 00002 repeats the first and is skipped, and 00099, a product this test does
    // not create, adds nothing.
    for (const char* codigo : {"00001", "00010", "00002", "00099"})
        ambiente.Enfileira(T(codigo), 1, 1);
    // Starting with text in the string shows that the call replaces its content instead of
    // appending to it.
    QString grupos = T("antes");
    dm->BuscaGruposProdutos(ambiente.fila(), grupos);
    EXPECT_EQ(grupos, T("MERCEARIA;COMBUSTIVEIS;"));
}

// Writes sale items into either the history or the current sales table and turns the day's report
// into lines of text. The sale dates and the report date share March 2026, so a test chooses only
// the day, and day 10 is the one reported.
class RelatorioDiaDbf : public PesquisasDbf {
protected:
    // vlrItem is the price of one unit: the report multiplies it by the quantity, so 2 at 30 count
    // as 60.
    void Venda(const char* tabela, const char* pdv, const char* cupom, const char* item, const char* produto, int dia,
               double quantidade, double vlrItem, double desconto = 0)
    {
        conjunto->Inclui(T(tabela), {{T("PDV"), T(pdv)},
                                     {T("CUPOM"), T(cupom)},
                                     {T("ITEM"), T(item)},
                                     {T("PRODUTO"), T(produto)},
                                     {T("DATA"), QDate(2026, 3, dia)},
                                     {T("QUANTIDADE"), quantidade},
                                     {T("VLRITEM"), vlrItem},
                                     {T("DESCONTO"), desconto}});
    }

    QStringList Relatorio()
    {
        std::unique_ptr<TColRelGerencData> r = dm->BuscaRelGerencialDia(T("10/03/2026"));
        // A null report becomes the line "nada", which keeps it distinct from a report that exists
        // but has no rows.
        if (!r)
            return {T("nada")};
        QStringList linhas;
        for (int i = 0; i < r->Count(); ++i) {
            const TRelGerencData& l = *r->GetItem(i);
            linhas.append(l.Descricao.GetTexto() + u' ' + QString::number(l.Quantidade.GetQuantidade(), 'f', 3) + u' '
                          + QString::number(l.Valor.GetValor(), 'f', 2));
        }
        return linhas;
    }
};

TEST_F(RelatorioDiaDbf, GruposComFatorDoDescontoSubgruposDeCombustivelEVendasSoSemEstoqueOnline)
{
    // Coupon 000042 totals 100 less 5, so MERCEARIA gets 57 + 38 = 95 for 3 units. Coupon 000043
    // gives COMBUSTIVEIS 10.5 x 6 + 20 = 83 for 11.5 units.
    Grupo("01", "COMBUSTIVEIS");
    Grupo("02", "MERCEARIA");
    conjunto->Inclui(T("SubGrup"),
                     {{T("CODGRUPO"), T("01")}, {T("SUBGRUPO"), T("001")}, {T("DESCRICAO"), T("GASOLINA")}});
    ProdutoDoGrupo("00010", "GASOLINA COMUM", "01", "001");
    // Subgroup 999 has no SubGrup row, so in the station case this product stays under the group's
    // name with its 20.00, while the 63.00 of subgroup 001 moves to GASOLINA.
    ProdutoDoGrupo("00011", "ARLA", "01", "999");
    // 60,00 and 40,00 with 5,00 off the coupon on its first item: each real counts 0,95.
    Venda("VendOld", "0001", "000042", "001", "00001", 10, 2, 30, 5);
    Venda("VendOld", "0001", "000042", "002", "00002", 10, 1, 40);
    Venda("VendOld", "0001", "000043", "001", "00010", 10, 10.5, 6);
    Venda("VendOld", "0001", "000043", "002", "00011", 10, 1, 20);
    Venda("VendOld", "0002", "000044", "001", "00001", 10, 1, 1000); // another till
    Venda("VendOld", "0001", "000041", "001", "00001", 9, 1, 1000);  // another day
    // This is the one Vendas row of the right till and day. It raises MERCEARIA from 95 to 100 and
    // from 3 to 4 units, but only when AtualizaEst is "N"; the two rows after it must never count,
    // and their value of 1000 would make a leak obvious.
    Venda("Vendas", "0001", "000045", "001", "00005", 10, 1, 5);
    Venda("Vendas", "0001", "000040", "001", "00005", 9, 1, 1000);
    Venda("Vendas", "0002", "000046", "001", "00005", 10, 1, 1000);
    Constroi();
    const struct {
        const char* nome;
        const char* usaPosto;
        const char* atualizaEst;
        QStringList linhas;
    } casos[] = {
        {"sem posto, Vendas lidas", "N", "N", {"COMBUSTIVEIS 11,500 83,00", "MERCEARIA 4,000 100,00"}},
        {"estoque online: só o histórico", "N", "S", {"COMBUSTIVEIS 11,500 83,00", "MERCEARIA 3,000 95,00"}},
        {"posto: o subgrupo do combustível",
         "S",
         "S",
         {"COMBUSTIVEIS 1,000 20,00", "GASOLINA 10,500 63,00", "MERCEARIA 3,000 95,00"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The parameters change between reports of the same module, so they have to be consulted
        // at the time of the report.
        ambiente.params().ParamEcf.UsaPosto = T(c.usaPosto);
        ambiente.params().ParamEcf.AtualizaEst = T(c.atualizaEst);
        QStringList esperado = c.linhas;
        // The expected values are written with decimal commas, while QString::number uses a point
        // whatever the locale.
        for (QString& l : esperado)
            l.replace(u',', u'.');
        EXPECT_EQ(Relatorio(), esperado);
    }
}

TEST_F(RelatorioDiaDbf, DiaSemVendasDaNulo)
{
    Constroi();
    // A day without sales must give a null pointer and not an empty collection, which Relatorio
    // would return as an empty list.
    EXPECT_EQ(Relatorio(), QStringList{T("nada")});
}

TEST_F(PesquisasDbf, ImagemDeFundoDoIniOuNadaMuda)
{
    Constroi();
    // The buffer starts with known bytes so that the two cases that load nothing can show it was
    // left untouched, not cleared.
    QByteArray imagem = "anterior";
    dm->CarregaImagemFundo(imagem);
    EXPECT_EQ(imagem, QByteArray("anterior")) << "sem IMAGEMFUNDO";
    QString ini = IniLoja();
    // The key is placed right after its section header, so the text must contain that header
    // followed by a line break; otherwise nothing is replaced and the last check fails.
    ini.replace(T("[LOCALCONFIG]\n"), T("[LOCALCONFIG]\nIMAGEMFUNDO=fundo.bmp\n"));
    ambiente.pasta.WriteIni(T("VorpaneECF.Ini"), ini);
    // The ini was rewritten after Constroi, so the setting has to be read again at this call. It
    // now names a file that does not exist yet, and the old bytes must survive.
    dm->CarregaImagemFundo(imagem);
    EXPECT_EQ(imagem, QByteArray("anterior")) << "arquivo ausente";
    // Only the file's presence changes between the previous call and the next; the bare name in
    // the ini is found in the test's base folder, and its bytes arrive unaltered, without being
    // decoded as a picture.
    ambiente.pasta.WriteBytes(T("fundo.bmp"), QByteArray("BM\x01\x02", 4));
    dm->CarregaImagemFundo(imagem);
    EXPECT_EQ(imagem, QByteArray("BM\x01\x02", 4));
}

} // namespace
