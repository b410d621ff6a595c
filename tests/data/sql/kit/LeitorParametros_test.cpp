/*
 * Loads the settings tables of a demo database into the settings object and checks the values, the
 * message boxes and the requests to end the program. Each case first alters the database with SQL,
 * then reads it once under a script of expected messages. A required table that fails shows a
 * message and asks for the end, an optional one only shows a message, and in both cases the later
 * tables are still read. The request to end is global state, so the fixture clears it before and
 * after a case.
 */
#include "data/sql/kit/LeitorParametros.h"

#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"

#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

// One message box that the reading must show; the answer given is Ok.
struct Mensagem {
    QString padrao; // regular expression over the whole text
    int tipo = mtAlerta;
};

// The database's reason spans lines.
QString Obrigatoria(const QString& tabela, const QString& motivo = QStringLiteral("[\\s\\S]+"))
{
    // The anchors make the pattern cover the whole text. A reason passed in is itself a regular
    // expression, so its full stops must be escaped by the caller.
    return QStringLiteral("^Ocorreu um Erro ao tentar ler a tabela %1\\.\nExecute o programa de configuração para "
                          "corrigir este problema:\n%2$")
        .arg(tabela, motivo);
}

// An optional table's message has its own wording and does not send the user to the configuration
// program, so a required table's text does not fit this pattern.
QString Opcional(const QString& tabela)
{
    return QStringLiteral("^Ocorreu um erro ao tentar ler a Tabela %1\\.\n[\\s\\S]+$").arg(tabela);
}

// verifica has to be set even when there is nothing to check, because the test calls it without a
// condition and an empty std::function throws; hence the empty lambda in one case.
struct Caso {
    const char* nome;
    std::vector<const char*> comandos; // run on the demo database before the reading
    std::vector<Mensagem> mensagens;
    int terminos; // requests to end: one per required table that failed
    std::function<void(const TParamsEcf&)> verifica;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the structure.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

// Replaces the receiver of end requests by a counter, so that a failed table is counted instead of
// being handled by the receiver in place before.
class LeitorParametrosTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override
    {
        // Comes first, so that a request left by an earlier test is not taken for one of this
        // case.
        EsqueceTermino();
        receptorAnterior_ = DefineReceptorTermino([this] { ++pedidosTermino; });
    }
    void TearDown() override
    {
        // The previous receiver must be put back before the fixture goes away: the counting lambda
        // holds this and would otherwise write to a destroyed object.
        DefineReceptorTermino(std::move(receptorAnterior_));
        EsqueceTermino();
    }

    int pedidosTermino = 0;
    ReceptorTermino receptorAnterior_;

    SaleEnvironment ambiente; // settings of company 01 read from a fresh base folder
    TestDatabase db{TestDatabase::Dados::Demo};
};

// Changes the database, reads it, then compares. The flag tells whether an end was requested at
// all and the counter how many times, so two failed required tables give true and 2.
TEST_P(LeitorParametrosTest, TabelasParaAsConfiguracoes)
{
    // fromUtf8 is needed because some commands carry accented text, such as 'Referência', which
    // must reach the database unchanged.
    for (const char* c : GetParam().comandos)
        db.con().ExecutaDireto(QString::fromUtf8(c));
    {
        // The script lives only around the reading, and its expectations are queued before the
        // call because the boxes are answered while the tables are being read.
        MessageScript script;
        for (const Mensagem& m : GetParam().mensagens)
            script.ExpectMatching(m.padrao, m.tipo, mbOk);
        CarregaParametrosBanco(db.con(), ambiente.params());
    }
    EXPECT_EQ(TerminoSolicitado(), GetParam().terminos > 0);
    EXPECT_EQ(pedidosTermino, GetParam().terminos);
    GetParam().verifica(ambiente.params());
}

// The cases pair a change with its result. A missing ParaPosto, for instance, is silent while
// UsaPosto is "N" and gives the optional message once it is "S". The last lambda names the tests
// after nome, which therefore must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorParametrosTest,
    ::testing::Values(
        Caso{"demo_sem_mensagem",
             {},
             {},
             0,
             [](const TParamsEcf& p) {
                 // The untouched demo database is the reference for the other cases; it must load
                 // without a message.
                 EXPECT_EQ(p.ParamEcf.CdOPerEcf, QStringLiteral("001"));
                 EXPECT_EQ(p.ParamEcf.MensagemFixa, QStringLiteral("OBRIGADO PELA PREFERÊNCIA"));
                 EXPECT_EQ(p.ParamEcf.PercDescontoMaximo, 10.0);
                 EXPECT_EQ(p.ParamEcf.NumeroViasRecibo, 1);
                 EXPECT_TRUE(p.ParamEcf.ImprimeGradeCupom);
                 EXPECT_FALSE(p.ParamEcf.UsaSistemaWeb);
                 EXPECT_EQ(p.ClienteAv(), QStringLiteral("00000000"));
                 EXPECT_EQ(p.ParaWEB.EmpresaReceber, QStringLiteral("01"));
                 EXPECT_EQ(p.ParaPesq.Chave3, QStringLiteral("CRF"));
                 EXPECT_EQ(p.ParamPDV.IdenBalancaCodBarra, QStringLiteral("2"));
                 EXPECT_EQ(p.ParamPDV.TamanhoCodBarra, 12) << "ParamPDV 5 and 6";
                 EXPECT_EQ(p.ParaCad.SenhaLibECF, QStringLiteral("GERENTE"));
                 EXPECT_EQ(p.ParaRec.OpEntDocRec, QStringLiteral("003"));
                 EXPECT_FALSE(p.ParaLiv.EmiteMapaResumo);
             }},
        Caso{"sem_linha_de_paramecf",
             {"DELETE FROM ParamEcf"},
             {},
             0,
             [](const TParamsEcf& p) {
                 // An empty table is not an error: there is no message and no request to end, and
                 // its settings become empty text, false or 0.
                 EXPECT_EQ(p.ParamEcf.CdOPerEcf, QString());
                 EXPECT_EQ(p.ParamEcf.AlterarDescAcre, QString()) << "a table without a row empties its settings";
                 EXPECT_FALSE(p.ParamEcf.ImprimeGradeCupom);
                 EXPECT_EQ(p.ParamEcf.NumeroViasRecibo, 0);
                 EXPECT_TRUE(p.ParamEcf.DadosCupomVinculado.isEmpty());
             }},
        Caso{"empresa_receber_e_cliente_av_vazios",
             {"UPDATE ParaWEB SET EmpresaReceber = ''", "UPDATE ParaFat SET ClienteAv = NULL"},
             {},
             0,
             [](const TParamsEcf& p) {
                 // Empty text and NULL are both replaced after a successful read: the receiving
                 // company becomes "01" and the customer eight zeros.
                 EXPECT_EQ(p.ParaWEB.EmpresaReceber, QStringLiteral("01"));
                 EXPECT_EQ(p.ClienteAv(), QStringLiteral("00000000"));
             }},
        Caso{"pesquisa_incompleta",
             {"UPDATE ParaPesq SET Chave1 = 'Referência', Chave2 = 'Código Produto', Chave3 = ''"},
             {},
             0,
             [](const TParamsEcf& p) { EXPECT_EQ(p.ParaPesq.Chave3, QStringLiteral("CRF")); }},
        Caso{"pesquisa_f_r_c",
             {"UPDATE ParaPesq SET Chave1 = 'Referência Fabricante', Chave2 = 'Referência', Chave3 = 'Código Produto'"},
             {},
             0,
             [](const TParamsEcf& p) { EXPECT_EQ(p.ParaPesq.Chave3, QStringLiteral("FRC")); }},
        Caso{"sem_linha_de_parampdv",
             {"DELETE FROM ParamPDV"},
             {},
             0,
             [](const TParamsEcf& p) {
                 // Without a row the scale identifier is "?" and not empty, and the code length is
                 // 0 because no digit counts were read.
                 EXPECT_EQ(p.ParamPDV.IdenBalancaCodBarra, QStringLiteral("?"));
                 EXPECT_EQ(p.ParamPDV.DigsRefCodBarra, QString()) << "the others keep their defaults";
                 EXPECT_EQ(p.ParamPDV.TamanhoCodBarra, 0);
             }},
        Caso{"parampdv_cortado_na_largura",
             {"UPDATE ParamPDV SET IdenBalancaCodBarra = '2', DigsValorCodBarra = '06'"},
             {},
             0,
             [](const TParamsEcf& p) { EXPECT_EQ(p.ParamPDV.TamanhoCodBarra, 12); }},
        Caso{"parampdv_nao_numerico",
             {"UPDATE ParamPDV SET DigsRefCodBarra = 'X'"},
             {{Obrigatoria(QStringLiteral("ParamPDV"), QStringLiteral("'X' não é um valor inteiro válido\\."))}},
             1,
             [](const TParamsEcf& p) {
                 // The value 'X' fails the conversion to a number, which counts as a failure of a
                 // required table: one message and one request to end.
                 EXPECT_EQ(p.ParaCad.SenhaLibECF, QStringLiteral("GERENTE")) << "later tables are still read";
             }},
        Caso{"paraposto_ausente_sem_posto",
             {"DROP TABLE ParaPosto"},
             {},
             0,
             [](const TParamsEcf& p) { EXPECT_EQ(p.ParamEcf.UsaPosto, QStringLiteral("N")); }},
        Caso{"paraposto_ausente_com_posto",
             {"DROP TABLE ParaPosto", "UPDATE ParamEcf SET UsaPosto = 'S'"},
             {{Opcional(QStringLiteral("ParaPosto"))}},
             0,
             [](const TParamsEcf& p) { EXPECT_FALSE(p.ParaPosto.UsaConcentrador); }},
        Caso{"parafat_sem_uma_coluna",
             {"UPDATE ParaFat SET ChecaLimiteCliente = 'S', ClienteAv = '00000001', UsaAberturaCaixa = 'S'",
              "ALTER TABLE ParaFat DROP ControleLote"},
             {{Opcional(QStringLiteral("ParaFat"))}},
             0,
             [](const TParamsEcf& p) {
                 // Columns are taken one by one, so a failure in the middle leaves the table half
                 // read. What came before ControleLote has the updated values, and what comes
                 // after keeps its default.
                 EXPECT_EQ(p.ParaFat.ChecaLimiteCliente, QStringLiteral("S")) << "read before the missing column";
                 EXPECT_EQ(p.ParaFat.ControleGrade, QStringLiteral("S"));
                 EXPECT_EQ(p.ParaFat.UsaAberturaCaixa, QStringLiteral("N")) << "after it: the default";
                 // The update set '00000001', but the column was never reached. The replacement by
                 // eight zeros did not happen either, so the value is empty, unlike the case of a
                 // NULL column.
                 EXPECT_EQ(p.ClienteAv(), QString()) << "not read: the settings object's own default";
                 EXPECT_EQ(p.ParaCad.SenhaLibECF, QStringLiteral("GERENTE"));
             }},
        Caso{"tabela_obrigatoria_ausente",
             {"DROP TABLE ParaWEB2", "UPDATE ParaRec SET OpEntDocRec = '009'"},
             {{Obrigatoria(QStringLiteral("ParaWEB2"))}},
             1,
             [](const TParamsEcf& p) { EXPECT_EQ(p.ParaRec.OpEntDocRec, QStringLiteral("009")); }},
        Caso{"duas_obrigatorias_e_uma_opcional",
             {"DROP TABLE ParaWEB2", "DROP TABLE ParaTlm", "DROP TABLE ParaLiv"},
             {{Obrigatoria(QStringLiteral("ParaWEB2"))},
              {Obrigatoria(QStringLiteral("ParaTlm"))},
              {Opcional(QStringLiteral("ParaLiv"))}},
             2,
             [](const TParamsEcf&) {}},
        Caso{"linhas_do_cupom_vinculado",
             {"UPDATE ParamEcf SET DadosCupomVinculado = 'LINHA 1' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'LINHA 2' "
              "|| ASCII_CHAR(13) || ASCII_CHAR(10)"},
             {},
             0,
             [](const TParamsEcf& p) {
                 // The text is split at CR LF, and the final line break does not add an empty
                 // third line.
                 EXPECT_EQ(p.ParamEcf.DadosCupomVinculado, (QStringList{"LINHA 1", "LINHA 2"}));
             }},
        Caso{"tabela_da_filial_com_sistema_web",
             {"UPDATE ParamEcf SET UsaSistemaWeb = 'S'", "UPDATE Filiais SET Tabela = '7'"},
             {},
             0,
             [](const TParamsEcf& p) { EXPECT_EQ(p.Filiais.Tabela, QStringLiteral("7")); }}),
    [](const auto& info) { return std::string(info.param.nome); });

// The three search keys become one letter each, in the order given: C for the product code, R for
// the reference and F for the manufacturer's reference.
TEST(OrdemPesquisa, PermutacoesERepeticoes)
{
    const QString c = QStringLiteral("Código Produto"), r = QStringLiteral("Referência"),
                  f = QStringLiteral("Referência Fabricante");
    EXPECT_EQ(OrdemPesquisa(c, r, f), QStringLiteral("CRF"));
    EXPECT_EQ(OrdemPesquisa(f, c, r), QStringLiteral("FCR"));
    // A repeated key is accepted and keeps its letter twice.
    EXPECT_EQ(OrdemPesquisa(c, c, r), QStringLiteral("CCR"));
    // One unknown key discards the whole order: F and R were valid here, yet the result is the
    // default CRF and not "FR" with a gap. The comparison is exact, so a lower-case initial is
    // enough to make a key unknown.
    EXPECT_EQ(OrdemPesquisa(f, r, QStringLiteral("referência")), QStringLiteral("CRF")) << "case matters";
}

} // namespace
