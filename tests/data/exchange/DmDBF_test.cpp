/*
 * Checks how TDmDBF opens a shop's tables, loads the settings from them, and then searches and
 * writes through them. A test prepares the settings and a ConjuntoDbf on disk, scripts the
 * messages it expects, and only then calls Constroi, since Create does the opening and loading in
 * one go. Failures in Create show a message and ask the application to end; the fixture counts
 * those requests in terminos. Where a call must not write, the test compares the set's Retrato
 * from before and after.
 */
#include "data/exchange/uDmDBF.h"

#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/dbf/Arquivo.h"
#include "data/dbf/Bloqueios.h"
#include "data/exchange/IdentidadePdv.h"
#include "data/exchange/TabelaAberta.h"
#include "harness/ConjuntoDbf.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using dbfteste::ConjuntoDbf;
using dbfteste::OpcoesConjunto;

// Begins the messages for a connection refused before any table is tried. A failure on one table
// begins with "Erro ao abrir tabela" instead.
const QString kConexao = QStringLiteral("Não consegui efetuar conexão com o banco principal\rMotivo: ");

// Repeats the number as typed. Letters count from D for 0, so the limit of 21 is the letter Y.
QString PdvInvalido(const QString& pdv)
{
    return QStringLiteral("- Número do PDV inválido: '%1'\r- Verifique na configuração do ECF o número do PDV "
                          "informado\r- Este número não poderá ser maior que 21\r")
        .arg(pdv);
}

// Puts a counter in place of the receiver of termination requests, so a failed start can be tested
// without ending the process. The receiver is shared by the whole process: the destructor puts the
// former one back, and EsqueceTermino runs at both ends so that no request passes from one test to
// another.
class DmDBF : public testing::Test {
protected:
    DmDBF() : anterior_(DefineReceptorTermino([this] { ++terminos; })) { EsqueceTermino(); }
    ~DmDBF() override
    {
        DefineReceptorTermino(std::move(anterior_));
        EsqueceTermino();
    }

    TParamsEcf& params() { return ambiente.params(); }
    // The tables below C:\LOJA, which the settings name as the till's peers write it.
    std::unique_ptr<ConjuntoDbf> Conjunto(const OpcoesConjunto& opcoes = {})
    {
        // The setting is in capitals while the folder created is drives/c/loja, so opening depends
        // on names being matched without regard to case.
        params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
        auto c = std::make_unique<ConjuntoDbf>(ambiente.pasta.Path(QStringLiteral("drives/c/loja")), opcoes);
        // Both settings tables need their row before Create reads them.
        c->Inclui(QStringLiteral("Paramet"), {{QStringLiteral("OUTRAS1"), QStringLiteral("AB-11111-22222-X")}});
        c->Inclui(QStringLiteral("ParamECF"), {{QStringLiteral("ESTONLINE"), QStringLiteral("N")},
                                               {QStringLiteral("USAPOSTO"), QStringLiteral("N")},
                                               {QStringLiteral("VALIDAREST"), QStringLiteral("S")}});
        return c;
    }
    // Returns the object even when Create fails, so a test can check that nothing, or only a part,
    // was opened.
    std::unique_ptr<TDmDBF> Constroi()
    {
        auto dm = std::make_unique<TDmDBF>();
        dm->Create();
        return dm;
    }
    static QStringList Abertas(const TDmDBF& dm)
    {
        QStringList nomes;
        for (TTabelaAberta* t : dm.TabelasAbertas())
            nomes.append(t->Nome());
        return nomes;
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    // Incremented by the receiver through this, so it must be declared before anterior_, whose
    // initialiser installs that receiver.
    int terminos = 0;

private:
    ReceptorTermino anterior_;
};

TEST_F(DmDBF, PdvAte21DaALetraEAlemDissoOuForaDeNumeroParaAntesDeAbrir)
{
    const auto conjunto = Conjunto();
    // Only plain digits from 0 to 21 pass. The letter is D plus the number: 0 is D, 1 is E, 21 is
    // Y. A sign, a blank or a letter is refused, and so is an empty number.
    const struct {
        const char* pdv;
        QChar letra; // null: refused
    } casos[] = {{"21", u'Y'},    {"01", u'E'},    {"0", u'D'},   {"22", QChar()},
                 {"2a", QChar()}, {"-1", QChar()}, {"", QChar()}, {" 5", QChar()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pdv);
        terminos = 0;
        EsqueceTermino();
        params().LocalConfig.PDV = QString::fromLatin1(c.pdv);
        if (c.letra.isNull())
            mensagens.Expect(PdvInvalido(params().LocalConfig.PDV), mtErro);
        const auto dm = Constroi();
        mensagens.VerifyAndClear();
        if (c.letra.isNull()) {
            EXPECT_EQ(terminos, 1);
            EXPECT_TRUE(dm->TabelasAbertas().isEmpty());
        } else {
            EXPECT_EQ(terminos, 0);
            EXPECT_EQ(dm->LetraPdv(), c.letra);
            EXPECT_EQ(dm->TabelasAbertas().size(), 39);
        }
    }
}

// Maquina's 3 characters keep the ECF number's last digits, as the server's records read
// characters 2 to 4 of its 4 digits; a printer that tells no number leaves it blank.
TEST(MaquinaDbf, UltimosTresDigitosDoNumeroDoEcf)
{
    // A short number is padded to three digits, 7 to 007, but an empty one is not turned into 000.
    const struct {
        const char* numero;
        const char* maquina;
    } casos[] = {{"0001", "001"}, {"0012", "012"}, {"012", "012"}, {"7", "007"}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(MaquinaDbf(QLatin1String(c.numero)), QLatin1String(c.maquina)) << c.numero;
}

TEST_F(DmDBF, RaizComOuSemBarraAbreOsMesmosArquivosIgnorandoCaixa)
{
    const auto conjunto = Conjunto();
    // Create adds the missing final backslash and stores the result in the settings, but leaves
    // the letter case as typed.
    for (const QString& raiz : {QStringLiteral("C:\\LOJA"), QStringLiteral("c:\\Loja\\")}) {
        SCOPED_TRACE(raiz.toStdString());
        params().Conexao.CAMINHO = raiz;
        const auto dm = Constroi();
        EXPECT_EQ(terminos, 0);
        EXPECT_EQ(params().Conexao.CAMINHO, raiz.endsWith(u'\\') ? raiz : raiz + u'\\');
        EXPECT_EQ(dm->Raiz(), params().Conexao.CAMINHO);
        ASSERT_TRUE(dm->Tabela(QStringLiteral("produto")));
        EXPECT_EQ(dm->Tabela(QStringLiteral("produto"))->Tabela().caminho(),
                  conjunto->Arquivo(QStringLiteral("Produto")));
        // Confirms that the file on disk is in lower case, so the match with C:\LOJA really had to
        // ignore case.
        EXPECT_TRUE(conjunto->Arquivo(QStringLiteral("Produto")).endsWith(QStringLiteral("/fat/produto.dbf")));
        // Produto opens on its first index, Empresa with no active one.
        EXPECT_EQ(dm->Tabela(QStringLiteral("Produto"))->TagAtiva(), QStringLiteral("Produto1"));
        EXPECT_EQ(dm->Tabela(QStringLiteral("Empresa"))->TagAtiva(), QString());
    }
}

TEST_F(DmDBF, TabelasAbertasPelasColunasEArquivosDoConjunto)
{
    // Leaving out RegSaid takes one table from the 39. ContValid adds two, HistVal and LoteEnt.
    // PediPDV adds no table but gives PedidoC a sixth index.
    const struct {
        const char* nome;
        OpcoesConjunto opcoes;
        int abertas;
        int indicesPedidoC;
        bool regSaid;
        bool lotes;
    } casos[] = {
        {"completo", {}, 39, 5, true, false},
        {"sem RegSaid", {.regSaid = false}, 38, 5, false, false},
        {"com PediPDV", {.pediPdv = true}, 39, 6, true, false},
        {"com ContValid", {.contValid = true}, 41, 5, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from an empty folder; a table left by the case before could be opened
        // as well.
        QDir(ambiente.pasta.Path(QStringLiteral("drives"))).removeRecursively();
        const auto conjunto = Conjunto(c.opcoes);
        const auto dm = Constroi();
        EXPECT_EQ(terminos, 0);
        const QStringList abertas = Abertas(*dm);
        EXPECT_EQ(abertas.size(), c.abertas);
        EXPECT_EQ(abertas.first(), QStringLiteral("Empresa"));
        EXPECT_EQ(abertas.last(), QStringLiteral("OrcItem"));
        EXPECT_EQ(dm->Tabela(QStringLiteral("PedidoC"))->QuantosIndices(), c.indicesPedidoC);
        EXPECT_EQ(dm->Tabela(QStringLiteral("RegSaid")) != nullptr, c.regSaid);
        EXPECT_EQ(dm->Tabela(QStringLiteral("HistVal")) != nullptr, c.lotes);
        EXPECT_EQ(dm->Tabela(QStringLiteral("LoteEnt")) != nullptr, c.lotes);
        EXPECT_EQ(dm->ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("pedipdv")), c.opcoes.pediPdv);
    }
}

TEST_F(DmDBF, ParametrosEscolhemTabelasDeVendaEAsAbertasDepois)
{
    // S in the first two columns picks VendOld and EnceOld, both on their second index, and opens
    // ParPost; a blank ESTONLINE gives the same sales tables as N. FARMPOPU at S adds FarmPopC and
    // FarmPopI.
    const struct {
        const char* estOnLine;
        const char* usaPosto;
        const char* farmPopu;
        const char* vendas;
        const char* tagVendas;
        const char* encerra;
        const char* tagEncerra;
        QStringList depois;
    } casos[] = {
        {"N", "N", "N", "Vendas", "Vendas1", "Encerra", "Encerra1", {}},
        {"S", "S", "N", "VendOld", "VendOld2", "EnceOld", "EnceOld2", {"ParPost"}},
        {"", "N", "S", "Vendas", "Vendas1", "Encerra", "Encerra1", {"FarmPopC", "FarmPopI"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vendas);
        QDir(ambiente.pasta.Path(QStringLiteral("drives"))).removeRecursively();
        // Built here and not with Conjunto(), which would add settings rows of its own ahead of
        // the case's.
        ConjuntoDbf conjunto(ambiente.pasta.Path(QStringLiteral("drives/c/loja")), {.farmPopu = true});
        params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA\\");
        conjunto.Inclui(QStringLiteral("Paramet"), {{QStringLiteral("OUTRAS1"), QStringLiteral("AB-11111-22222-X")},
                                                    {QStringLiteral("FARMPOPU"), QString::fromLatin1(c.farmPopu)}});
        conjunto.Inclui(QStringLiteral("ParamECF"), {{QStringLiteral("ESTONLINE"), QString::fromLatin1(c.estOnLine)},
                                                     {QStringLiteral("USAPOSTO"), QString::fromLatin1(c.usaPosto)},
                                                     {QStringLiteral("VALIDAREST"), QStringLiteral("S")}});
        const auto dm = Constroi();
        EXPECT_EQ(params().ParamEcf.AtualizaEst, QString::fromLatin1(c.estOnLine));
        EXPECT_EQ(params().ParamEcf.UsaPosto, QString::fromLatin1(c.usaPosto));
        EXPECT_EQ(params().ParamEcf.ValidarEst, QStringLiteral("S"));
        EXPECT_EQ(params().ParaCad.ControlaFarmaciaPopular, QLatin1String(c.farmPopu) == u"S");
        // OUTRAS1 is split at its dashes: the second part goes to both sale accounts and the third
        // to ContaCxaPrazo.
        EXPECT_EQ(params().ParaFat.CtaCxaVdVista, QStringLiteral("11111"));
        EXPECT_EQ(params().ParaFat.CtaCxaVdPre, QStringLiteral("11111"));
        EXPECT_EQ(params().ParamEcf.ContaCxaPrazo, QStringLiteral("22222"));
        EXPECT_EQ(params().ClienteAv(), QStringLiteral("99999"));
        ASSERT_TRUE(dm->TabelaVendas() && dm->TabelaEncerra());
        EXPECT_EQ(dm->TabelaVendas()->Nome(), QString::fromLatin1(c.vendas));
        EXPECT_EQ(dm->TagVendas(), QString::fromLatin1(c.tagVendas));
        EXPECT_EQ(dm->TabelaEncerra()->Nome(), QString::fromLatin1(c.encerra));
        EXPECT_EQ(dm->TagEncerra(), QString::fromLatin1(c.tagEncerra));
        // The first 39 are opened whatever the case; what the settings add comes after them.
        EXPECT_EQ(Abertas(*dm).mid(39), c.depois);
    }
}

TEST_F(DmDBF, GruposDeNListGrProSomemDeTodaBuscaEPercurso)
{
    const auto conjunto = Conjunto();
    // Edits the first settings row directly, before Constroi, so the group list is in place when
    // dm is created.
    dbf::TabelaDbf paramet(conjunto->Arquivo(QStringLiteral("Paramet")), QStringLiteral("Paramet"));
    paramet.Altera(1, {{QStringLiteral("NLISTGRPRO"), QStringLiteral("01;05")}});
    // Groups 01 and 05 hide 00003, 00004 and 00005 and leave 00001 and 00002. The rows go in out
    // of order, so record order differs from code order.
    const struct {
        const char* cod;
        const char* grupo;
        const char* barra;
    } produtos[] = {{"00003", "01", "789003"},
                    {"00001", "02", "789001"},
                    {"00005", "05", "789005"},
                    {"00002", "10", "789002"},
                    {"00004", "05", "789004"}};
    for (const auto& p : produtos) {
        conjunto->Inclui(QStringLiteral("Produto"),
                         {{QStringLiteral("CODPROD"), QString::fromLatin1(p.cod)},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + QString::fromLatin1(p.cod)},
                          {QStringLiteral("CODGRUPO"), QString::fromLatin1(p.grupo)},
                          {QStringLiteral("CODBARRA"), QString::fromLatin1(p.barra)}});
    }
    const auto dm = Constroi();
    TTabelaAberta& produto = *dm->Tabela(QStringLiteral("Produto"));
    // The empty tag walks without an index; hidden products must be skipped there as well as on
    // the four indexes.
    for (const QString& tag : {QString(), QStringLiteral("Produto1"), QStringLiteral("Produto2"),
                               QStringLiteral("Produto3"), QStringLiteral("Produto4")}) {
        SCOPED_TRACE(tag.toStdString());
        produto.AtivaTag(tag);
        // Walks both ways because Proximo and Anterior each have to skip. The lists are sorted
        // before comparison, as each index gives its own order.
        QStringList vistos, vistosAtras;
        for (bool ok = produto.Cursor().Primeiro(); ok; ok = produto.Cursor().Proximo())
            vistos.append(produto.Cursor().Valor(QStringLiteral("CODPROD")).toString());
        for (bool ok = produto.Cursor().Ultimo(); ok; ok = produto.Cursor().Anterior())
            vistosAtras.prepend(produto.Cursor().Valor(QStringLiteral("CODPROD")).toString());
        vistos.sort();
        vistosAtras.sort();
        EXPECT_EQ(vistos, (QStringList{"00001", "00002"}));
        EXPECT_EQ(vistosAtras, vistos);
    }
    // A hidden product is not found even by its exact code or bar code. The index has to match the
    // column searched, so it is activated before the key is built and sought.
    const struct {
        const char* tag;
        const char* coluna;
        const char* valor;
        bool achado;
    } buscas[] = {{"Produto1", "CODPROD", "00003", false},
                  {"Produto1", "CODPROD", "00001", true},
                  {"Produto4", "CODBARRA", "789005", false},
                  {"Produto4", "CODBARRA", "789002", true}};
    for (const auto& b : buscas) {
        SCOPED_TRACE(b.valor);
        produto.AtivaTag(QString::fromLatin1(b.tag));
        dbf::CursorDbf& c = produto.Cursor();
        EXPECT_EQ(c.Busca(c.ChaveDasColunas({{QString::fromLatin1(b.coluna), QString::fromLatin1(b.valor)}})),
                  b.achado);
    }
}

TEST_F(DmDBF, CartoesSoDasBandeirasUmADoisETres)
{
    const auto conjunto = Conjunto();
    int administradora = 10;
    // Cards get codes 11 to 15 in this order, so record order and code order agree and the visible
    // ones come as 1, 2, 3. Flag 4 and the blank one are left out.
    for (const char* bandeira : {"1", "4", "2", "", "3"}) {
        conjunto->Inclui(QStringLiteral("CardAdm"), {{QStringLiteral("ADMINISTRA"), QString::number(++administradora)},
                                                     {QStringLiteral("BANDEIRA"), QString::fromLatin1(bandeira)}});
    }
    const auto dm = Constroi();
    dbf::CursorDbf& c = dm->Tabela(QStringLiteral("CardAdm"))->Cursor();
    QStringList vistos;
    for (bool ok = c.Primeiro(); ok; ok = c.Proximo())
        vistos.append(c.Valor(QStringLiteral("BANDEIRA")).toString());
    EXPECT_EQ(vistos, (QStringList{"1", "2", "3"}));
}

TEST_F(DmDBF, ServidorRemotoRecusadoSemAbrirTabela)
{
    // The tables are in place, so the refusal comes from UTILIZA_ADS and not from a missing
    // folder.
    const auto conjunto = Conjunto();
    params().LocalConfig.UTILIZA_ADS = true;
    mensagens.Expect(kConexao
                         + QStringLiteral("Servidor remoto de tabelas (UTILIZA_ADS = SIM) não suportado; use "
                                          "UTILIZA_ADS = NAO com a pasta das tabelas acessível."),
                     mtErro);
    const auto dm = Constroi();
    EXPECT_EQ(terminos, 1);
    EXPECT_TRUE(dm->TabelasAbertas().isEmpty());
}

TEST_F(DmDBF, PastaAusenteFalhaAConexao)
{
    // No table set is created, so C:\NADA has no folder behind it. The message gives both forms:
    // the setting with its final backslash and the real folder on this computer.
    params().Conexao.CAMINHO = QStringLiteral("C:\\NADA");
    mensagens.Expect(kConexao
                         + QStringLiteral("pasta das tabelas C:\\NADA\\ não encontrada ou sem acesso (neste computador "
                                          "%1).\rAponte [CONEXAO] CAMINHO no VorpaneECF.Ini para a pasta das tabelas "
                                          "da retaguarda.")
                               .arg(ambiente.pasta.Path(QStringLiteral("drives/c/NADA"))),
                     mtErro);
    const auto dm = Constroi();
    EXPECT_EQ(terminos, 1);
    EXPECT_TRUE(dm->TabelasAbertas().isEmpty());
}

// A first start on a folder that holds no table set yet: the first table's message says where
// the till looked and what to do, in Portuguese, and the start ends.
TEST_F(DmDBF, PrimeiroInicioSemTabelasDizOndeProcurouEOQueFazer)
{
    params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
    const QString pasta = ambiente.pasta.Path(QStringLiteral("drives/c/LOJA"));
    // The folder exists but is empty, so the connection passes and the failure comes at Empresa,
    // the first table opened.
    ASSERT_TRUE(QDir().mkpath(pasta));
    mensagens.Expect(QStringLiteral("Erro ao abrir tabela C:\\LOJA\\Empresa.DBF\rMotivo: o arquivo %1/Empresa.DBF não "
                                    "existe.\rA pasta das tabelas, [CONEXAO] CAMINHO no VorpaneECF.Ini (C:\\LOJA\\, "
                                    "neste computador %1), deve ter as tabelas da retaguarda: aponte CAMINHO para a "
                                    "pasta delas, copie-as para lá ou crie lá um link simbólico para ela.")
                         .arg(pasta),
                     mtErro);
    const auto dm = Constroi();
    EXPECT_EQ(terminos, 1);
    EXPECT_TRUE(dm->TabelasAbertas().isEmpty());
}

TEST_F(DmDBF, TabelaIlegivelParaAConstrucaoSemTocarNasOutras)
{
    // Cutting Cliente to 40 bytes leaves the 32-byte header and a piece of the first column
    // descriptor. at(2) is the third index, hence Cliente3.NTX.
    const struct {
        const char* nome;
        std::function<void(const ConjuntoDbf&)> estraga;
        const char* motivo; // in the reason
    } casos[] = {
        {"cortada",
         [](const ConjuntoDbf& c) {
             QFile f(c.Arquivo(QStringLiteral("Cliente")));
             f.open(QIODevice::ReadWrite);
             f.resize(40);
         },
         "cliente.dbf"},
        {"ausente", [](const ConjuntoDbf& c) { QFile::remove(c.Arquivo(QStringLiteral("Cliente"))); }, "Cliente.DBF"},
        {"sem índice", [](const ConjuntoDbf& c) { QFile::remove(c.Indices(QStringLiteral("Cliente")).at(2)); },
         "Cliente3.NTX"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(ambiente.pasta.Path(QStringLiteral("drives"))).removeRecursively();
        terminos = 0;
        const auto conjunto = Conjunto();
        // A mark that loading the settings would replace; finding it afterwards proves that the
        // start stopped before that.
        params().ParamEcf.AtualizaEst = QStringLiteral("?");
        c.estraga(*conjunto);
        // Taken after the damage, so the comparison shows what the failed start did and nothing
        // else.
        const QStringList antes = conjunto->Retrato();
        mensagens.ExpectMatching(QStringLiteral("^Erro ao abrir tabela C:\\\\LOJA\\\\FAT\\\\Cliente\\.DBF\rMotivo: .*")
                                     + QRegularExpression::escape(QString::fromUtf8(c.motivo)),
                                 mtErro);
        const auto dm = Constroi();
        mensagens.VerifyAndClear();
        EXPECT_EQ(terminos, 1);
        // Tables opened before the failure stay listed; CadUsua comes just before Cliente.
        EXPECT_EQ(Abertas(*dm).last(), QStringLiteral("CadUsua")) << "nothing after the table that failed";
        EXPECT_EQ(params().ParamEcf.AtualizaEst, QStringLiteral("?")) << "settings are not loaded";
        EXPECT_FALSE(dm->TabelaVendas());
        EXPECT_EQ(conjunto->Retrato(), antes);
    }
}

TEST_F(DmDBF, EscritasPassamPelosIndicesEExclusaoNoFimNadaFaz)
{
    const auto conjunto = Conjunto();
    const auto dm = Constroi();
    TTabelaAberta& mv = *dm->Tabela(QStringLiteral("MvGeral"));
    const QDate dia(2026, 3, 2);
    // These become records 1, 2 and 3. The first index sorts by product, date, type and document,
    // so their order there is A, B, C.
    for (const char* doc : {"B", "A", "C"}) {
        dm->IncluiRegistro(mv, {{QStringLiteral("CODPROD"), QStringLiteral("00007")},
                                {QStringLiteral("DATAMOVIM"), dia},
                                {QStringLiteral("TIPOMOV"), QStringLiteral("S")},
                                {QStringLiteral("DOCUMENTO"), QString::fromLatin1(doc)}});
        EXPECT_EQ(mv.Cursor().Valor(QStringLiteral("DOCUMENTO")).toString(), QString::fromLatin1(doc));
    }
    dbf::CursorDbf& c = mv.Cursor();
    // Only the first part of the key is given, so the search stops at the first entry for the
    // product, document A.
    ASSERT_TRUE(c.Busca(c.ChaveDasColunas({{QStringLiteral("CODPROD"), QStringLiteral("00007")}})));
    EXPECT_EQ(c.Valor(QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("A"));
    // Changing A to D moves the entry to the end of the index, and the cursor goes with the
    // record. The first entry is then B.
    dm->AlteraRegistro(mv, {{QStringLiteral("DOCUMENTO"), QStringLiteral("D")}});
    EXPECT_EQ(c.Valor(QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("D"));
    ASSERT_TRUE(c.Primeiro());
    EXPECT_EQ(c.Valor(QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("B"));
    // Deleting moves the cursor on to the next record, C.
    dm->ExcluiRegistro(mv);
    EXPECT_EQ(c.Valor(QStringLiteral("DOCUMENTO")).toString(), QStringLiteral("C"));
    c.Proximo();
    c.Proximo();
    ASSERT_TRUE(c.Fim());
    const QStringList antes = conjunto->Retrato();
    // At the end there is no current record: deleting does nothing, while changing throws.
    dm->ExcluiRegistro(mv);
    EXPECT_THROW(dm->AlteraRegistro(mv, {{QStringLiteral("DOCUMENTO"), QStringLiteral("E")}}), ErroBancoDados);
    EXPECT_EQ(conjunto->Retrato(), antes);
    const QStringList retrato = antes.filter(QRegularExpression(QStringLiteral("^MvGeral[12]: ")));
    // The number after @ is the record, and record 1 is gone from both indexes. MvGeral2 has no
    // document in its key, so records 2 and 3 tie and stand in record order.
    EXPECT_EQ(retrato, (QStringList{QStringLiteral("MvGeral1: 0000720260302S     C     @3 0000720260302S     D     @2"),
                                    QStringLiteral("MvGeral2: 0000720260302@2 0000720260302@3")}));
}

TEST_F(DmDBF, RegistroPresoEsperaComEventosSobAGuardaEDesisteNoLimite)
{
    const auto conjunto = Conjunto();
    conjunto->Inclui(QStringLiteral("Bancos"), {{QStringLiteral("CODBANCO"), QStringLiteral("0001")}});
    const auto dm = Constroi();
    TTabelaAberta& bancos = *dm->Tabela(QStringLiteral("Bancos"));
    ASSERT_TRUE(bancos.Cursor().Primeiro());
    // Another station's lock: a second handle on the file excludes this one as another
    // program's lock would.
    dbf::Arquivo outro(conjunto->Arquivo(QStringLiteral("Bancos")));
    ASSERT_TRUE(dbf::TentaBloquear(outro.fd(), dbf::deslocamentos::Registro(1), 1, outro.caminho()));
    const QStringList antes = conjunto->Retrato();
    // With the busy token free the wait takes the operation guard; with it held by the
    // caller's section the wait must not wait for that section.
    for (const bool tokenTomado : {false, true}) {
        SCOPED_TRACE(tokenTomado ? "token held" : "token free");
        // Lives for one turn of the loop and gives the token back at its end.
        std::optional<TGuardaProcesso> secao;
        if (tokenTomado)
            secao.emplace(ProcUnic());
        bool eventos = false, guardada = false;
        // Fires only if events are processed inside AlteraRegistro, at least 100 ms into its wait,
        // and notes there whether the operation guard is held.
        QTimer::singleShot(100, [&] {
            eventos = true;
            guardada = OperacaoEmAndamento();
        });
        try {
            // outro holds the lock through both turns, so this keeps trying up to its limit and
            // then throws.
            dm->AlteraRegistro(bancos, {{QStringLiteral("NOME"), QStringLiteral("MUDADO")}});
            ADD_FAILURE() << "changed a record another station holds";
        } catch (const ErroBancoDados& e) {
            EXPECT_EQ(e.Texto(), QStringLiteral("Registro 1 da tabela Bancos bloqueado por outro usuário."));
        }
        EXPECT_TRUE(eventos) << "window messages run while the lock is tried again";
        EXPECT_EQ(guardada, !tokenTomado);
        EXPECT_FALSE(OperacaoEmAndamento()) << "the guard ends with the write";
        EXPECT_EQ(conjunto->Retrato(), antes);
    }
}

TEST_F(DmDBF, CodigoDocumentoDaLetraEDoCoo)
{
    const auto conjunto = Conjunto();
    params().LocalConfig.PDV = QStringLiteral("03");
    const auto dm = Constroi();
    QString coo;
    ambiente.impressora().RetornaCOO(coo);
    ASSERT_GE(coo.size(), 6);
    // PDV 03 gives G, three after D. The COO loses its first digit, so letter and number make six
    // characters: 001234 would give G01234.
    EXPECT_EQ(dm->CodigoDocumento(), QStringLiteral("G") + coo.mid(1, 5));
}

TEST_F(DmDBF, ConstrucaoNaoEscreveNasTabelas)
{
    const auto conjunto = Conjunto();
    // One product row keeps the comparison from covering only an empty product table; Retrato also
    // lists index entries, so a change to one would show too.
    conjunto->Inclui(QStringLiteral("Produto"), {{QStringLiteral("CODPROD"), QStringLiteral("00001")}});
    const QStringList antes = conjunto->Retrato();
    const auto dm = Constroi();
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(conjunto->Retrato(), antes);
}

} // namespace
